// The sound's way out: WAV files written and read back, and audio outputs that are not there.
#include <gtest/gtest.h>

#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <unistd.h>
#include <vector>

#include "audio_output.h"
#include "wav_file.h"

TEST(WavFileTest, WritesStereoFramesThatReadBack)
{
    const std::filesystem::path path = std::filesystem::temp_directory_path() / ("wexo-wav-test-" + std::to_string(::getpid()) + ".wav");
    std::vector<float> stereo(2 * 4800);
    for (std::size_t k = 0; k < 4800; ++k) {
        stereo[2 * k] = 0.5f * std::sin(static_cast<float>(k) * 0.1f);
        stereo[2 * k + 1] = k % 2 ? 2.0f : -0.25f;   // 2.0 is beyond the top: clipped
    }
    std::string problem;
    {
        std::unique_ptr<WavFile> file = WavFile::Create(path.string(), 44100, problem);
        ASSERT_TRUE(file) << problem;
        EXPECT_TRUE(file->write(stereo));
    }
    SF_INFO info{};
    SNDFILE* in = sf_open(path.c_str(), SFM_READ, &info);
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(info.samplerate, 44100);
    EXPECT_EQ(info.channels, 2);
    EXPECT_EQ(info.frames, 4800);
    EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    std::vector<float> back(stereo.size());
    EXPECT_EQ(sf_readf_float(in, back.data(), 4800), 4800);
    sf_close(in);
    std::filesystem::remove(path);
    for (std::size_t k = 0; k < stereo.size(); ++k)
        EXPECT_NEAR(back[k], std::min(stereo[k], 1.0f), 1e-4) << k;
}

TEST(WavFileTest, AFileThatCannotBeMadeSaysWhy)
{
    std::string problem;
    EXPECT_FALSE(WavFile::Create("/no/such/directory/out.wav", 48000, problem));
    EXPECT_FALSE(problem.empty());
}

TEST(AudioOutputTest, AnOutputThatIsNotThereDoesNotOpenAndSaysWhy)
{
    for (const char* name : {"ALSA: no such card", "Nowhere: speaker"}) {
        std::string problem;
        EXPECT_FALSE(AudioOutput::Open(name, "wexo-test", problem)) << name;
        EXPECT_NE(problem.find(name), std::string::npos) << problem;
    }
    EXPECT_EQ(AudioOutputNames().front(), DEFAULT_AUDIO_OUTPUT);
}
