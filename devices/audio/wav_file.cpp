// Writing the WAV file through libsndfile.
#include "wav_file.h"

#include <sndfile.h>

std::unique_ptr<WavFile> WavFile::Create(const std::string& path, unsigned sampleRate, std::string& problem)
{
    SF_INFO info{};
    info.samplerate = static_cast<int>(sampleRate);
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr) {
        problem = sf_strerror(nullptr);
        return nullptr;
    }
    sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    return std::unique_ptr<WavFile>(new WavFile(file));
}

WavFile::~WavFile()
{
    sf_close(static_cast<SNDFILE*>(file_));
}

bool WavFile::write(std::span<const float> stereo)
{
    const auto frames = static_cast<sf_count_t>(stereo.size() / 2);
    return sf_writef_float(static_cast<SNDFILE*>(file_), stereo.data(), frames) == frames;
}
