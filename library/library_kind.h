// The kinds of record the library keeps, and the bytes each keeps them as.
#pragma once
#include <cstddef>

enum class LibraryKind {
    Voice = 0,          // VCED (93 bytes) then ACED (23 bytes)
    Performance = 1,    // PCED (110 bytes)
    Effect = 2,         // the effect (55 bytes) then its name (10 bytes, a shorter one ended by 0), as .EFF entries are
    OctaveTuning = 3,   // the octave micro-tuning table: 12 keys of note and fine (24 bytes); no name of its own
    FullTuning = 4,     // the full keyboard micro-tuning table: 128 keys (256 bytes); no name of its own
};
constexpr int LIBRARY_KINDS = 5;

constexpr std::size_t LIBRARY_VOICE_DATA_SIZE = 93 + 23;
constexpr std::size_t LIBRARY_PERFORMANCE_DATA_SIZE = 110;
constexpr std::size_t LIBRARY_EFFECT_DATA_SIZE = 65;
constexpr std::size_t LIBRARY_OCTAVE_TUNING_SIZE = 24;
constexpr std::size_t LIBRARY_FULL_TUNING_SIZE = 256;

constexpr std::size_t DataSizeOf(LibraryKind kind)
{
    switch (kind) {
    case LibraryKind::Voice: return LIBRARY_VOICE_DATA_SIZE;
    case LibraryKind::Performance: return LIBRARY_PERFORMANCE_DATA_SIZE;
    case LibraryKind::Effect: return LIBRARY_EFFECT_DATA_SIZE;
    case LibraryKind::OctaveTuning: return LIBRARY_OCTAVE_TUNING_SIZE;
    case LibraryKind::FullTuning: return LIBRARY_FULL_TUNING_SIZE;
    }
    return 0;
}

// Whether the kind's records have names of their own; a tuning table is named after the file it came in.
constexpr bool HasOwnName(LibraryKind kind) { return kind == LibraryKind::Voice || kind == LibraryKind::Performance || kind == LibraryKind::Effect; }
