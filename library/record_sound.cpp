// The sound bytes of each kind of record, their fingerprint, and names as the instrument shows them.
#include "record_sound.h"

#include <algorithm>

namespace {

// How many leading bytes of each part of a record's data decide its sound.
constexpr std::size_t VCED_BEFORE_NAME = 77;
constexpr std::size_t VCED_SIZE = 93;
constexpr std::size_t PCED_BEFORE_NAME = 100;
constexpr std::size_t EFFECT_SIZE = 55;

constexpr std::uint64_t FNV_OFFSET = 0xCBF29CE484222325ull;   // FNV-1a's published 64-bit parameters
constexpr std::uint64_t FNV_PRIME = 0x100000001B3ull;

}  // namespace

std::vector<std::uint8_t> SoundBytes(LibraryKind kind, std::span<const std::uint8_t> data)
{
    if (data.size() != DataSizeOf(kind))
        return {};
    switch (kind) {
    case LibraryKind::Voice: {
        std::vector<std::uint8_t> sound(VCED_BEFORE_NAME + (data.size() - VCED_SIZE));
        std::copy(data.begin(), data.begin() + VCED_BEFORE_NAME, sound.begin());
        std::copy(data.begin() + VCED_SIZE, data.end(), sound.begin() + VCED_BEFORE_NAME);
        return sound;
    }
    case LibraryKind::Performance: return {data.begin(), data.begin() + PCED_BEFORE_NAME};
    case LibraryKind::Effect: return {data.begin(), data.begin() + EFFECT_SIZE};
    case LibraryKind::OctaveTuning:
    case LibraryKind::FullTuning: return {data.begin(), data.end()};   // every key's note and fine
    }
    return {};
}

std::int64_t Fingerprint(LibraryKind kind, std::span<const std::uint8_t> sound)
{
    std::uint64_t hash = FNV_OFFSET;
    auto mix = [&hash](std::uint8_t byte) {
        hash ^= byte;
        hash *= FNV_PRIME;
    };
    mix(static_cast<std::uint8_t>(kind));
    for (std::uint8_t byte : sound)
        mix(byte);
    return static_cast<std::int64_t>(hash);
}

std::span<const std::uint8_t> NameBytes(LibraryKind kind, std::span<const std::uint8_t> data)
{
    if (data.size() != DataSizeOf(kind))
        return {};
    switch (kind) {
    case LibraryKind::Voice: return data.subspan(VCED_BEFORE_NAME, 10);
    case LibraryKind::Performance: return data.subspan(PCED_BEFORE_NAME, 10);
    case LibraryKind::Effect: {
        const std::span<const std::uint8_t> name = data.subspan(EFFECT_SIZE, 10);
        return name.first(static_cast<std::size_t>(std::find(name.begin(), name.end(), 0) - name.begin()));
    }
    case LibraryKind::OctaveTuning:
    case LibraryKind::FullTuning: return {};
    }
    return {};
}

std::string InstrumentText(std::span<const std::uint8_t> bytes)
{
    std::string text;
    for (std::uint8_t byte : bytes) {
        const std::uint8_t code = byte & 0x7F;
        if (code == 0x5C)
            text += "\u00A5";
        else if (code == 0x7E)
            text += "\u2192";
        else if (code == 0x7F)
            text += "\u2190";
        else if (code < 0x20)
            text += ' ';
        else
            text += static_cast<char>(code);
    }
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}
