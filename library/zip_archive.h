// The files inside a .zip archive, read through libzip: each one's name and bytes, or why it cannot be had.
#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

// One file of an archive.
struct ArchiveEntry {
    std::string name;        // its path inside the archive
    bool ok = false;
    std::string reason;      // when not ok, in words for a musician
    std::vector<std::uint8_t> bytes;
};

// Reads the archive at path (or given as its bytes) and calls each for every
// file in it that wanted(name) accepts, in the archive's order; directories
// are left out. A file larger than largest bytes, or one that cannot be
// unpacked (encrypted, damaged), comes with ok false and the reason. False,
// with the reason, when the archive itself cannot be opened.
bool ReadArchiveFile(const std::string& path, std::size_t largest, const std::function<bool(const std::string&)>& wanted,
                     const std::function<void(ArchiveEntry&)>& each, std::string& reason);
bool ReadArchiveBytes(std::span<const std::uint8_t> archive, std::size_t largest,
                      const std::function<bool(const std::string&)>& wanted,
                      const std::function<void(ArchiveEntry&)>& each, std::string& reason);

// Whether bytes begin as a .zip archive does ("PK" 3 4, or 5 6 for an empty one).
bool LooksLikeArchive(std::span<const std::uint8_t> bytes);
