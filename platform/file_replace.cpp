// Replacing a file whole through a copy beside it, flushed and renamed into place; a copy that no save completes leaves nothing behind.
#include "file_replace.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include "openfile.h"

namespace {

constexpr char COPY_MARK[] = ".wexo-new-";                 // NAME.wexo-new-XXXXXX beside the file
constexpr char COPY_TEMPLATE[] = ".wexo-new-XXXXXX";       // mkstemp's template
constexpr std::size_t COPY_RANDOM = 6;                     // the X's
constexpr char PROC_FD[] = "/proc/self/fd/";               // how an unnamed file is named into its directory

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

std::string DirectoryOf(const std::string& path)
{
    const std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    const std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The copy an unfinished save of the file left: NAME.wexo-new- and six more characters.
bool IsCopyOf(const std::string& entry, const std::string& name)
{
    const std::string start = name + COPY_MARK;
    return entry.size() == start.size() + COPY_RANDOM && entry.compare(0, start.size(), start) == 0;
}

// Removes the copies of the file that saves killed before they ended have
// left. A copy is stale when no process holds it: every save holds its own
// copy locked until it is renamed into place.
void RemoveStaleCopies(const std::string& target)
{
    const std::string directory = DirectoryOf(target);
    const std::string name = NameOf(target);
    DIR* listing = ::opendir(directory.c_str());
    if (!listing)
        return;
    while (const dirent* entry = ::readdir(listing)) {
        if (!IsCopyOf(entry->d_name, name))
            continue;
        const std::string copy = directory + "/" + entry->d_name;
        const int handle = ::open(copy.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
        if (handle < 0)
            continue;
        struct stat info{};
        if (::fstat(handle, &info) == 0 && S_ISREG(info.st_mode) && ::flock(handle, LOCK_EX | LOCK_NB) == 0)
            ::unlink(copy.c_str());
        ::close(handle);
    }
    ::closedir(listing);
}

// A name for the copy that no file of the directory has yet.
std::string FreshCopyName(const std::string& target)
{
    static constexpr char LETTERS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static std::mt19937 pick{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> letter(0, sizeof LETTERS - 2);
    std::string name = target + COPY_MARK;
    for (std::size_t k = 0; k < COPY_RANDOM; ++k)
        name.push_back(LETTERS[letter(pick)]);
    return name;
}

// An unnamed file in the directory, where the file system has them and
// the process can name one later through /proc; -1 otherwise.
int UnnamedFileIn(const std::string& directory)
{
    if (::access(PROC_FD, X_OK) != 0)
        return -1;
    return ::open(directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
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

bool IsReplacementCopyName(const char* name)
{
    const char* mark = name ? std::strstr(name, COPY_MARK) : nullptr;
    return mark && mark != name && std::strlen(mark) == std::strlen(COPY_MARK) + COPY_RANDOM;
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
    RemoveStaleCopies(target_);
    handle_ = UnnamedFileIn(DirectoryOf(target_));
    if (handle_ < 0) {
        // A named copy, from the start.
        std::string name = target_ + COPY_TEMPLATE;
        handle_ = ::mkostemp(name.data(), O_CLOEXEC);
        if (handle_ < 0)
            return;
        copy_ = name;
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(handle_, 0666 & ~mask);
    }
    ::flock(handle_, LOCK_EX);   // no other save takes this copy for a stale one
    if (exists)
        ::fchmod(handle_, old.st_mode & 07777);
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

// The copy's name, for the rename: an unnamed copy is named into the
// directory only now that it is whole (it holds its lock meanwhile).
bool FileReplacement::NameTheCopy()
{
    if (!copy_.empty())
        return true;
    const std::string own = PROC_FD + std::to_string(handle_);
    for (int attempt = 0; attempt < 8; ++attempt) {
        const std::string name = FreshCopyName(target_);
        if (::linkat(AT_FDCWD, own.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            copy_ = name;
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

int FileReplacement::Commit()
{
    if (handle_ < 0 || failed_)
        return -1;
    if (::fsync(handle_) != 0)
        return -1;
    if (!NameTheCopy() || std::rename(copy_.c_str(), target_.c_str()) != 0)
        return -1;
    copy_.clear();
    const bool closed = ::close(handle_) == 0;
    handle_ = -1;
    return closed ? 0 : -1;
}

std::string WhyNotReplaceable(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode))
            return "It is a directory.";
        if (!S_ISREG(info.st_mode))
            return "It is not a regular file.";
        return "It may not be written (permission denied).";
    }
    const std::string::size_type slash = path.rfind('/');
    const std::string directory = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    if (::stat(directory.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return "Its directory does not exist.";
    return "Its directory may not be written (permission denied).";
}
