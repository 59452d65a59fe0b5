// Tests of replacing a file whole: all or nothing, permissions and links kept, files that may not be written left alone.
#include "file_replace.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ordinary_user.h"
#include "scratch_dir.h"

namespace {

namespace fs = std::filesystem;

int Replace(const std::string& path, const std::string& contents)
{
    FileReplacement replacement(path.c_str());
    if (!replacement.Ready())
        return -1;
    replacement.Write(contents.data(), static_cast<long>(contents.size()));
    return replacement.Commit();
}

mode_t ModeOf(const std::string& path)
{
    struct stat info{};
    ::stat(path.c_str(), &info);
    return info.st_mode & 07777;
}

std::vector<std::string> Names(const fs::path& directory)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(FileReplacement, ReplacesTheContentsAndKeepsThePermissions)
{
    ScratchDir dir;
    dir.write("bank.vce", "old bank");
    ::chmod(dir.file("bank.vce").c_str(), 0640);
    EXPECT_EQ(Replace("bank.vce", "new bank!"), 0);
    EXPECT_EQ(dir.read("bank.vce"), "new bank!");
    EXPECT_EQ(ModeOf(dir.file("bank.vce")), 0640u);
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"bank.vce"});   // no copy left behind

    EXPECT_EQ(Replace("fresh.vce", "made"), 0);
    EXPECT_EQ(dir.read("fresh.vce"), "made");
}

TEST(FileReplacement, ALinkStaysALinkToTheFileReplaced)
{
    ScratchDir dir;
    fs::create_directory(dir.file("banks"));
    dir.write("banks/real.vce", "old");
    fs::create_symlink("banks/real.vce", dir.file("link.vce"));
    EXPECT_EQ(Replace("link.vce", "new"), 0);
    EXPECT_TRUE(fs::is_symlink(dir.file("link.vce")));
    EXPECT_EQ(dir.read("banks/real.vce"), "new");
}

TEST(FileReplacement, AnAbandonedOrFailedReplacementLeavesTheFileWhole)
{
    ScratchDir dir;
    dir.write("bank.vce", "old bank");
    {
        FileReplacement abandoned("bank.vce");
        ASSERT_TRUE(abandoned.Ready());
        abandoned.Write("half", 4);
    }
    EXPECT_EQ(dir.read("bank.vce"), "old bank");

    // A file-size limit stops the write half way, as a full disk would.
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit before{};
    ::getrlimit(RLIMIT_FSIZE, &before);
    rlimit small = before;
    small.rlim_cur = 4;
    ::setrlimit(RLIMIT_FSIZE, &small);
    const int result = Replace("bank.vce", "a much longer bank");
    ::setrlimit(RLIMIT_FSIZE, &before);
    ::signal(SIGXFSZ, SIG_DFL);
    EXPECT_EQ(result, -1);
    EXPECT_EQ(dir.read("bank.vce"), "old bank");
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"bank.vce"});
}

TEST(FileReplacement, SavesKilledHalfWayLeaveNoCopyBehind)
{
    ScratchDir dir;
    dir.write("bank.vce", "old bank");
    const std::string big(64 * 1024, 'n');
    for (int save = 0; save < 20; ++save) {
        const pid_t child = ::fork();
        if (child == 0) {
            FileReplacement replacement("bank.vce");
            replacement.Write(big.data(), static_cast<long>(big.size()));
            ::raise(SIGKILL);   // killed before the save ends
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
    }
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"bank.vce"});
    EXPECT_EQ(dir.read("bank.vce"), "old bank");
}

TEST(FileReplacement, StaleCopiesOfTheFileGoAtItsNextSave)
{
    ScratchDir dir;
    dir.write("bank.vce", "old bank");
    // What killed saves left where no unnamed copy could be made, and one of another file.
    for (const char* copy : {"bank.vce.wexo-new-Ab12Cd", "bank.vce.wexo-new-zz99zz", "other.vce.wexo-new-Ab12Cd"})
        dir.write(copy, "half");
    // A save under way elsewhere holds its copy locked: it is not stale.
    dir.write("bank.vce.wexo-new-LiVe00", "being written");
    const int live = ::open(dir.file("bank.vce.wexo-new-LiVe00").c_str(), O_RDONLY);
    ASSERT_EQ(::flock(live, LOCK_EX), 0);
    EXPECT_EQ(Replace("bank.vce", "new bank"), 0);
    ::close(live);
    EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"bank.vce", "bank.vce.wexo-new-LiVe00", "other.vce.wexo-new-Ab12Cd"}));
    EXPECT_EQ(dir.read("bank.vce"), "new bank");
    EXPECT_TRUE(IsReplacementCopyName("bank.vce.wexo-new-Ab12Cd"));
    EXPECT_FALSE(IsReplacementCopyName("bank.vce.wexo-new-Ab12Cd7"));
    EXPECT_FALSE(IsReplacementCopyName(".wexo-new-Ab12Cd"));
}

TEST(FileReplacement, RefusesWhatMayNotOrCannotBeReplaced)
{
    ScratchDir dir;
    ASSERT_EQ(::mkfifo(dir.file("fifo.vce").c_str(), 0600), 0);
    fs::create_directory(dir.file("dir.vce"));
    for (const char* name : {"fifo.vce", "dir.vce", "", "no/such/dir/bank.vce"})
        EXPECT_FALSE(FileReplacement(name).Ready()) << name;
    EXPECT_TRUE(fs::is_fifo(dir.file("fifo.vce")));

    // A read-only file in a directory everybody may write: a rename would
    // need only the directory's right, but the file is left alone.
    dir.write("protected.vce", "kept");
    ::chmod(dir.file("protected.vce").c_str(), 0444);
    ::chmod(dir.path().c_str(), 0777);
    const std::string path = dir.file("protected.vce");
    EXPECT_EQ(AsOrdinaryUser([&] { return FileReplacement(path.c_str()).Ready() ? 1 : 0; }), 0);
    EXPECT_EQ(dir.read("protected.vce"), "kept");
}

} // namespace
