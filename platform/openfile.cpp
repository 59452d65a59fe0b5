// OpenFile over POSIX open.
#include "openfile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>
#include <unistd.h>

#include "letter_case.h"

namespace {

int OpenFlags(UINT wStyle)
{
    const UINT access = wStyle & 0x0003;
    int flags = access == OF_WRITE ? O_WRONLY : access == OF_READWRITE ? O_RDWR : O_RDONLY;
    if (wStyle & OF_CREATE) {
        if (access == OF_READ)
            flags = O_RDWR;
        flags |= O_CREAT | O_TRUNC;
    }
    return flags;
}

void FillRecord(OFSTRUCT* record, const char* path, int error)
{
    if (!record)
        return;
    std::memset(record, 0, sizeof *record);
    record->cBytes = sizeof *record;
    record->fFixedDisk = 1;
    record->nErrCode = static_cast<UINT>(error);
    char full[PATH_MAX];
    const char* shown = realpath(path, full) ? full : path;
    const std::size_t length = std::min(std::strlen(shown), sizeof record->szPathName - 1);
    std::memcpy(record->szPathName, shown, length);   // the record was zeroed: the name stays terminated
}

// Opens only regular files: a FIFO or a device named like a bank would block
// the program or feed it endless bytes. The open itself does not wait (a
// FIFO without writer would hold it for good); reads and writes then do.
int OpenRegularFile(const char* path, int flags)
{
    const int handle = ::open(path, flags | O_NONBLOCK | O_CLOEXEC, 0666);
    if (handle < 0)
        return -1;
    struct stat info{};
    if (::fstat(handle, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(handle);
        errno = EINVAL;
        return -1;
    }
    ::fcntl(handle, F_SETFL, ::fcntl(handle, F_GETFL) & ~O_NONBLOCK);
    return handle;
}

} // namespace

void NativePath(const char* name, char* out, int size)
{
    if (size <= 0)
        return;
    int k = 0;
    for (; name && name[k] && k < size - 1; ++k)
        out[k] = name[k] == '\\' ? '/' : name[k];
    out[k] = '\0';
}

HFILE OpenFile(LPCSTR lpFileName, OFSTRUCT* lpReOpenBuff, UINT wStyle)
{
    if (!lpFileName || !*lpFileName) {
        FillRecord(lpReOpenBuff, "", ENOENT);
        return HFILE_ERROR;
    }
    char path[PATH_MAX];
    NativePath(lpFileName, path, sizeof path);
    if (wStyle & OF_EXIST) {
        const bool exists = ::access(path, F_OK) == 0;
        FillRecord(lpReOpenBuff, path, exists ? 0 : errno);
        return exists ? 0 : HFILE_ERROR;
    }
    const int handle = OpenRegularFile(path, OpenFlags(wStyle));
    FillRecord(lpReOpenBuff, path, handle < 0 ? errno : 0);
    return handle < 0 ? HFILE_ERROR : handle;
}

long ReadAll(HFILE handle, char* buf, long len)
{
    long got = 0;
    while (got < len) {
        const ssize_t n = ::read(handle, buf + got, static_cast<size_t>(len - got));
        if (n <= 0)
            break;
        got += n;
    }
    return got;
}

long WriteAll(HFILE handle, const char* buf, long len)
{
    long put = 0;
    while (put < len) {
        const ssize_t n = ::write(handle, buf + put, static_cast<size_t>(len - put));
        if (n <= 0)
            break;
        put += n;
    }
    return put;
}

namespace {

// The entry of directory whose name is part when case is ignored (the first
// in sorted order); part itself when it exists as spelled or none matches.
std::string SpelledAsOnDisk(const std::string& directory, const std::string& part)
{
    const std::string where = directory.empty() ? "." : directory;
    std::error_code error;
    if (part == "." || part == ".." || std::filesystem::exists(where + "/" + part, error))
        return part;
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(where, error))
        if (SameTextIgnoringCase(entry.path().filename().string(), part))
            found.push_back(entry.path().filename().string());
    std::sort(found.begin(), found.end());
    return found.empty() ? part : found.front();
}

}  // namespace

void MatchExistingCase(char* name, int size)
{
    if (!name || !*name || size <= 0)
        return;
    std::string matched;   // with the separators as typed
    std::string native;    // the same path as this system spells it
    const char* part = name;
    while (*part) {
        const char* end = part + std::strcspn(part, "/\\");
        const std::string spelled = SpelledAsOnDisk(native, std::string(part, end));
        matched += spelled;
        native += spelled;
        if (*end) {
            matched += *end;
            native += '/';
            ++end;
        }
        part = end;
    }
    if (matched.size() < static_cast<std::size_t>(size))
        std::memcpy(name, matched.c_str(), matched.size() + 1);
}
