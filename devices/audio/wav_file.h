// A stereo WAV file written through libsndfile, for rendering the simulated instrument's sound offline.
#pragma once
#include <memory>
#include <span>
#include <string>

// 16-bit PCM, two channels (output I left, output II right).
class WavFile {
public:
    // Creates or empties the file; nullptr, with libsndfile's reason in `problem`, when it cannot.
    static std::unique_ptr<WavFile> Create(const std::string& path, unsigned sampleRate, std::string& problem);
    ~WavFile();   // finishes the header and closes the file
    WavFile(const WavFile&) = delete;
    WavFile& operator=(const WavFile&) = delete;

    // Appends interleaved frames (samples beyond +-1 are clipped); false when the write fails.
    bool write(std::span<const float> stereo);

private:
    explicit WavFile(void* file) : file_(file) {}
    void* file_;   // SNDFILE*
};
