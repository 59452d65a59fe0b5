// Writing a file whole or not at all: a new copy beside it, renamed into place.
#include "dump_file.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

#include "openfile.h"

namespace {

constexpr char NEW_FILE_SUFFIX[] = ".wexo-new";   // the new copy beside the file until it is renamed

// The file a name stands for: the target of a symbolic link, else the name itself.
void FileOf(const char* name, char* target, std::size_t size)
{
    char path[PATH_MAX];
    NativePath(name, path, sizeof path);
    char resolved[PATH_MAX];
    struct stat link{};
    if (::lstat(path, &link) == 0 && S_ISLNK(link.st_mode) && ::realpath(path, resolved))
        std::snprintf(target, size, "%s", resolved);
    else
        std::snprintf(target, size, "%s", path);
}

// Writes the bytes into a new file; false when any of them did not get there.
bool WriteCopy(const char* fresh, const char* bytes, int len)
{
    OFSTRUCT of;
    const HFILE handle = OpenFile(fresh, &of, OF_CREATE | OF_WRITE);
    if (handle == HFILE_ERROR)
        return false;
    const bool whole = WriteAll(handle, bytes, len) == len;
    return ::close(handle) == 0 && whole;   // a full disk may show itself only at closing
}

}  // namespace

int WriteWholeFile(const char* name, const char* bytes, int len)
{
    if (!name || !*name || len < 0)
        return -1;
    char target[PATH_MAX];
    FileOf(name, target, sizeof target);
    char fresh[PATH_MAX + sizeof NEW_FILE_SUFFIX];
    std::snprintf(fresh, sizeof fresh, "%s%s", target, NEW_FILE_SUFFIX);
    if (!WriteCopy(fresh, bytes, len)) {
        std::remove(fresh);
        return -1;
    }
    struct stat old{};
    if (::stat(target, &old) == 0)
        ::chmod(fresh, old.st_mode & 07777);
    if (std::rename(fresh, target) != 0) {
        std::remove(fresh);
        return -1;
    }
    return 0;
}
