// Test helpers for the library: a scratch folder, voices and banks made to order, and files of them as the instrument sends them.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "file_writer.h"
#include "library.h"
#include "record_slots.h"

using Bytes = std::vector<std::uint8_t>;

// A folder of its own for one test, removed afterwards.
class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "wexo-library-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string file(const std::string& name) const { return (path_ / name).string(); }
    std::string write(const std::string& name, const Bytes& bytes) const
    {
        const std::filesystem::path at = path_ / name;
        std::filesystem::create_directories(at.parent_path());
        std::ofstream(at, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return at.string();
    }
    static void Write(const std::string& path, const Bytes& bytes)
    {
        std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    static Bytes read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// A voice whose every parameter lies in its range, drawn from the seed; named as given (cut or padded to 10).
inline VoiceRecordBytes MadeVoice(std::uint32_t seed, const std::string& name)
{
    std::mt19937 random(seed);
    auto upTo = [&random](int top) { return static_cast<std::uint8_t>(random() % static_cast<unsigned>(top + 1)); };
    VoiceRecordBytes voice;
    constexpr int OPERATOR_RANGES[13] = {31, 31, 31, 15, 15, 99, 3, 7, 1, 7, 99, 63, 6};
    constexpr int ADDITIONAL_RANGES[5] = {1, 7, 15, 7, 3};
    for (std::size_t k = 0; k < 4; ++k) {
        for (std::size_t f = 0; f < 13; ++f)
            voice.vced[13 * k + f] = upTo(OPERATOR_RANGES[f]);
        for (std::size_t f = 0; f < 5; ++f)
            voice.aced[5 * k + f] = upTo(ADDITIONAL_RANGES[f]);
    }
    constexpr int VOICE_RANGES[25] = {7, 7, 99, 99, 99, 99, 1, 3, 7, 3, 48, 1, 12, 1, 99, 99, 1, 1, 1, 99, 99, 99, 99, 99, 99};
    for (std::size_t f = 0; f < 25; ++f)
        voice.vced[52 + f] = upTo(VOICE_RANGES[f]);
    for (std::size_t c = 0; c < 10; ++c)
        voice.vced[77 + c] = c < name.size() ? static_cast<std::uint8_t>(name[c]) : ' ';
    voice.aced[20] = upTo(7);
    voice.aced[21] = upTo(99);
    voice.aced[22] = upTo(99);
    return voice;
}

inline Bytes VoiceData(const VoiceRecordBytes& voice)
{
    Bytes data(voice.vced.begin(), voice.vced.end());
    data.insert(data.end(), voice.aced.begin(), voice.aced.end());
    return data;
}

// The 4096 bytes of a bank of these voices (at most 32; the rest of the bank 0).
inline Bytes VoiceBankBytes(const std::vector<VoiceRecordBytes>& voices)
{
    Bytes bank(TX81Z_VMEM_SIZE, 0);
    for (std::size_t k = 0; k < voices.size() && k < 32; ++k)
        PackVoiceSlot(voices[k], VoiceSlot(bank.data() + k * TX81Z_VOICE_SLOT_SIZE, TX81Z_VOICE_SLOT_SIZE));
    return bank;
}

// 32 voices drawn from seed .. seed + 31, named PREFIX00 .. PREFIX31.
inline std::vector<VoiceRecordBytes> MadeVoices(std::uint32_t seed, const std::string& prefix)
{
    std::vector<VoiceRecordBytes> voices;
    for (std::uint32_t k = 0; k < 32; ++k) {
        char number[4];
        std::snprintf(number, sizeof number, "%02u", k);
        voices.push_back(MadeVoice(seed + k, prefix + number));
    }
    return voices;
}

// The bulk dump file of a voice bank (4104 bytes).
inline Bytes VoiceBankFile(const std::vector<VoiceRecordBytes>& voices)
{
    return DumpFileOf(RecordKind::VoiceBank, VoiceBankBytes(voices), {}, 0);
}

inline Bytes TextBytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

inline Bytes Joined(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// A library in the test's folder, opened; the test fails when it does not open.
inline std::unique_ptr<Library> OpenLibrary(const std::string& path, const LibraryOptions& options = {})
{
    LibraryOpening opening = LibraryOpening::CannotOpen;
    std::string message;
    std::unique_ptr<Library> library = Library::Open(path, opening, message, options);
    EXPECT_EQ(opening, LibraryOpening::Opened) << message;
    return library;
}
