// The kinds of record the library keeps, and the bytes each keeps them as.
#pragma once
#include <cstddef>

enum class LibraryKind {
    Voice = 0,         // VCED (93 bytes) then ACED (23 bytes)
    Performance = 1,   // PCED (110 bytes)
    Effect = 2,        // the effect (55 bytes) then its name (10 bytes, a shorter one ended by 0), as .EFF entries are
};
constexpr int LIBRARY_KINDS = 3;

constexpr std::size_t LIBRARY_VOICE_DATA_SIZE = 93 + 23;
constexpr std::size_t LIBRARY_PERFORMANCE_DATA_SIZE = 110;
constexpr std::size_t LIBRARY_EFFECT_DATA_SIZE = 65;

constexpr std::size_t DataSizeOf(LibraryKind kind)
{
    return kind == LibraryKind::Voice         ? LIBRARY_VOICE_DATA_SIZE
           : kind == LibraryKind::Performance ? LIBRARY_PERFORMANCE_DATA_SIZE
                                              : LIBRARY_EFFECT_DATA_SIZE;
}
