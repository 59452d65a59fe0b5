// Reading .zip archives with libzip: the archive from a file or from memory, every file entry unpacked within a size limit.
#include "zip_archive.h"

#include <zip.h>

namespace {

std::string ErrorText(zip_error_t* error)
{
    const std::string text = zip_error_strerror(error);
    return "It cannot be read as a .zip archive (" + text + ").";
}

ArchiveEntry ReadEntry(zip_t* archive, zip_uint64_t index, const zip_stat_t& stat, std::size_t largest)
{
    ArchiveEntry entry;
    entry.name = stat.name;
    if ((stat.valid & ZIP_STAT_SIZE) == 0 || stat.size > largest) {
        entry.reason = "It is larger than any bank file (" + std::to_string(stat.size) + " bytes).";
        return entry;
    }
    zip_file_t* file = zip_fopen_index(archive, index, 0);
    if (!file) {
        entry.reason = "It cannot be unpacked (" + std::string(zip_strerror(archive)) + ").";
        return entry;
    }
    entry.bytes.resize(static_cast<std::size_t>(stat.size));
    std::size_t got = 0;
    while (got < entry.bytes.size()) {
        const zip_int64_t part = zip_fread(file, entry.bytes.data() + got, entry.bytes.size() - got);
        if (part <= 0)
            break;
        got += static_cast<std::size_t>(part);
    }
    const bool whole = got == entry.bytes.size();
    if (!whole)
        entry.reason = "It cannot be unpacked (" + std::string(zip_file_strerror(file)) + ").";
    zip_fclose(file);
    entry.ok = whole;
    return entry;
}

bool ReadArchive(zip_source_t* source, std::size_t largest, const std::function<bool(const std::string&)>& wanted,
                 const std::function<void(ArchiveEntry&)>& each, std::string& reason)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (!archive) {
        reason = ErrorText(&error);
        zip_error_fini(&error);
        zip_source_free(source);
        return false;
    }
    zip_error_fini(&error);
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t index = 0; index < count; ++index) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        const auto at = static_cast<zip_uint64_t>(index);
        if (zip_stat_index(archive, at, 0, &stat) != 0 || (stat.valid & ZIP_STAT_NAME) == 0)
            continue;
        const std::string name = stat.name;
        if (name.empty() || name.back() == '/' || !wanted(name))
            continue;
        ArchiveEntry entry = ReadEntry(archive, at, stat, largest);
        each(entry);
    }
    zip_discard(archive);   // opened read only: nothing to write back
    return true;
}

}  // namespace

bool ReadArchiveFile(const std::string& path, std::size_t largest, const std::function<bool(const std::string&)>& wanted,
                     const std::function<void(ArchiveEntry&)>& each, std::string& reason)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_file_create(path.c_str(), 0, -1, &error);
    if (!source) {
        reason = ErrorText(&error);
        zip_error_fini(&error);
        return false;
    }
    zip_error_fini(&error);
    return ReadArchive(source, largest, wanted, each, reason);
}

bool ReadArchiveBytes(std::span<const std::uint8_t> archive, std::size_t largest,
                      const std::function<bool(const std::string&)>& wanted,
                      const std::function<void(ArchiveEntry&)>& each, std::string& reason)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(archive.data(), archive.size(), 0, &error);
    if (!source) {
        reason = ErrorText(&error);
        zip_error_fini(&error);
        return false;
    }
    zip_error_fini(&error);
    return ReadArchive(source, largest, wanted, each, reason);
}

bool LooksLikeArchive(std::span<const std::uint8_t> bytes)
{
    return bytes.size() >= 4 && bytes[0] == 'P' && bytes[1] == 'K'
        && ((bytes[2] == 3 && bytes[3] == 4) || (bytes[2] == 5 && bytes[3] == 6));
}
