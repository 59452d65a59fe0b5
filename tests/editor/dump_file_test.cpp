// Tests of writing a file whole or not at all: a full disk, a name that cannot be renamed onto, links and permissions.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>

#include "dump_file.h"
#include "scratch_dir.h"

namespace {

namespace fs = std::filesystem;

const std::string OLD(110, 'o');
const std::string NEW(110, 'n');

bool NoCopyLeft(const ScratchDir& dir)
{
    for (const fs::directory_entry& entry : fs::directory_iterator(dir.path()))
        if (entry.path().extension() == ".wexo-new")
            return false;
    return true;
}

// Files may grow to `limit` bytes while it lives, as on a disk that is nearly full.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t limit)
    {
        getrlimit(RLIMIT_FSIZE, &before_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);   // a write past the limit fails instead
        rlimit lower = before_;
        lower.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &lower);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, previous_);
    }

private:
    rlimit before_{};
    void (*previous_)(int) = nullptr;
};

TEST(WriteWholeFile, ReplacesTheFileAndKeepsItsPermissions)
{
    ScratchDir dir;
    dir.write("PCED.DMP", OLD);
    fs::permissions(dir.path() / "PCED.DMP", fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_EQ(WriteWholeFile("PCED.DMP", NEW.data(), static_cast<int>(NEW.size())), 0);
    EXPECT_EQ(dir.read("PCED.DMP"), NEW);
    EXPECT_EQ(fs::status(dir.path() / "PCED.DMP").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(NoCopyLeft(dir));
}

TEST(WriteWholeFile, AFullDiskLeavesTheOldFileWhole)
{
    ScratchDir dir;
    dir.write("PCED.DMP", OLD);
    int result = 0;
    {
        FileSizeLimit nearlyFull(50);
        result = WriteWholeFile("PCED.DMP", NEW.data(), static_cast<int>(NEW.size()));
    }
    EXPECT_EQ(result, -1);
    EXPECT_EQ(dir.read("PCED.DMP"), OLD);
    EXPECT_TRUE(NoCopyLeft(dir));
}

TEST(WriteWholeFile, FailuresLeaveNoCopyBehind)
{
    ScratchDir dir;
    fs::create_directory(dir.path() / "A.DMP");   // a directory where the file should go
    EXPECT_EQ(WriteWholeFile("A.DMP", NEW.data(), static_cast<int>(NEW.size())), -1);
    EXPECT_TRUE(fs::is_directory(dir.path() / "A.DMP"));
    EXPECT_EQ(WriteWholeFile("", NEW.data(), 1), -1);
    EXPECT_EQ(WriteWholeFile("no\\such\\dir\\B.DMP", NEW.data(), 1), -1);
    EXPECT_TRUE(NoCopyLeft(dir));
}

TEST(WriteWholeFile, ALinkKeepsPointingAtTheNewBytes)
{
    ScratchDir dir;
    fs::create_directory(dir.path() / "banks");
    dir.write("banks/real.PRF", OLD);
    fs::create_symlink("banks/real.PRF", dir.path() / "link.PRF");
    ASSERT_EQ(WriteWholeFile("link.PRF", NEW.data(), static_cast<int>(NEW.size())), 0);
    EXPECT_TRUE(fs::is_symlink(dir.path() / "link.PRF"));
    EXPECT_EQ(dir.read("banks/real.PRF"), NEW);
}

TEST(WriteWholeFile, BackslashesSeparateDirectories)
{
    ScratchDir dir;
    fs::create_directory(dir.path() / "sub");
    ASSERT_EQ(WriteWholeFile("sub\\C.DMP", NEW.data(), static_cast<int>(NEW.size())), 0);
    EXPECT_EQ(dir.read("sub/C.DMP"), NEW);
}

}  // namespace
