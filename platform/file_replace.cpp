// Replacing a file whole through a copy beside it, flushed and renamed into place.
#include "file_replace.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "openfile.h"

namespace {

constexpr char COPY_SUFFIX[] = ".wexo-new-XXXXXX";   // mkstemp's template beside the file

// The file a replacement of path writes: a symbolic link is followed to the
// file it names (or would name, when that does not exist yet).
std::string ResolvedTarget(const std::string& path)
{
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved))
        return resolved;
    char link[PATH_MAX];
    const ssize_t length = ::readlink(path.c_str(), link, sizeof link - 1);
    if (length <= 0)
        return path;
    link[length] = '\0';
    if (link[0] == '/')
        return link;
    const std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? std::string(link) : path.substr(0, slash + 1) + link;
}

}  // namespace

bool IsRegularFile(const char* path)
{
    struct stat info{};
    return path && ::stat(path, &info) == 0 && S_ISREG(info.st_mode);
}

bool IsRegularOrMissing(const char* path)
{
    struct stat info{};
    if (!path || ::stat(path, &info) != 0)
        return path && errno == ENOENT;
    return S_ISREG(info.st_mode);
}

FileReplacement::FileReplacement(const char* path)
{
    if (!path || !*path)
        return;
    char native[PATH_MAX];
    NativePath(path, native, sizeof native);
    target_ = ResolvedTarget(native);
    struct stat old{};
    const bool exists = ::stat(target_.c_str(), &old) == 0;
    if (exists && (!S_ISREG(old.st_mode) || ::access(target_.c_str(), W_OK) != 0))
        return;   // not a file, or one that may not be written: it is not replaced either
    if (!exists && errno != ENOENT)
        return;
    std::string name = target_ + COPY_SUFFIX;
    handle_ = ::mkstemp(name.data());
    if (handle_ < 0)
        return;
    copy_ = name;
    if (exists) {
        ::fchmod(handle_, old.st_mode & 07777);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(handle_, 0666 & ~mask);
    }
}

FileReplacement::~FileReplacement()
{
    if (handle_ >= 0)
        ::close(handle_);
    if (!copy_.empty())
        ::unlink(copy_.c_str());
}

bool FileReplacement::Ready() const { return handle_ >= 0; }

HFILE FileReplacement::Handle() const { return handle_ >= 0 ? handle_ : HFILE_ERROR; }

bool FileReplacement::Write(const char* data, long len)
{
    if (handle_ < 0 || WriteAll(handle_, data, len) != len)
        failed_ = true;
    return !failed_;
}

int FileReplacement::Commit()
{
    if (handle_ < 0 || failed_)
        return -1;
    const bool flushed = ::fsync(handle_) == 0;
    const bool closed = ::close(handle_) == 0;
    handle_ = -1;
    if (!flushed || !closed || std::rename(copy_.c_str(), target_.c_str()) != 0)
        return -1;
    copy_.clear();
    return 0;
}
