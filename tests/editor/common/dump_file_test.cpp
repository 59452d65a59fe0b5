// Tests of the editors' dump files written whole or not at all: a full disk, a name that cannot be replaced, each record kind.
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/resource.h>

#include "scratch_dir.h"
#include "tx81zmid.h"

namespace {

namespace fs = std::filesystem;

// Nothing in the directory but the dump file itself.
bool NoCopyLeft(const ScratchDir& dir)
{
    for (const fs::directory_entry& entry : fs::directory_iterator(dir.path()))
        if (entry.path().filename() != "PCED.DMP")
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
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit before_{};
    void (*previous_)(int) = nullptr;
};

TEST(DumpFile, AFullDiskLeavesTheOldDumpFileWholeAndNoCopyBehind)
{
    ScratchDir dir;
    const std::string old(110, 'o');
    dir.write("PCED.DMP", old);
    PCED record;
    std::memset(&record, 'n', sizeof record);
    Tx81zMidi link;
    int result = 0;
    {
        FileSizeLimit nearlyFull(50);
        result = link.PatchToFile("PCED.DMP", &record);
    }
    EXPECT_EQ(result, -1);
    EXPECT_EQ(dir.read("PCED.DMP"), old);
    EXPECT_TRUE(NoCopyLeft(dir));
    EXPECT_EQ(link.PatchToFile("PCED.DMP", &record), 0) << "with room on the disk";
    EXPECT_EQ(dir.read("PCED.DMP"), std::string(110, 'n'));
    EXPECT_TRUE(NoCopyLeft(dir));
}

TEST(DumpFile, EveryEditorsDumpFileIsReplacedWhole)
{
    ScratchDir dir;
    Tx81zMidi link;
    VCED voice{};
    ACED additional{};
    PCED performance{};
    EFFBD effect{};
    SYSBD system{};
    const struct {
        const char* name;
        std::function<int()> write;
        std::size_t size;
    } kinds[] = {
        {"VCED.DMP", [&] { return link.PatchToFile("VCED.DMP", &voice); }, sizeof voice},
        {"ACED.DMP", [&] { return link.PatchToFile("ACED.DMP", &additional); }, sizeof additional},
        {"PCED.DMP", [&] { return link.PatchToFile("PCED.DMP", &performance); }, sizeof performance},
        {"EFFBD.DMP", [&] { return link.PatchToFile("EFFBD.DMP", &effect); }, sizeof effect},
        {"SYSBD.DMP", [&] { return link.PatchToFile("SYSBD.DMP", &system); }, sizeof system},
    };
    for (const auto& kind : kinds) {
        dir.write(kind.name, std::string(300, 'x'));   // longer than the record: nothing of it may stay
        int result = 0;
        {
            FileSizeLimit nearlyFull(10);
            result = kind.write();
        }
        EXPECT_EQ(result, -1) << kind.name;
        EXPECT_EQ(dir.read(kind.name), std::string(300, 'x')) << kind.name;
        ASSERT_EQ(kind.write(), 0) << kind.name;
        EXPECT_EQ(dir.read(kind.name), std::string(kind.size, '\0')) << kind.name;
    }
    fs::create_directory(dir.path() / "A.DMP");   // a directory where the file should go
    EXPECT_EQ(link.PatchToFile("A.DMP", &performance), -1);
    EXPECT_EQ(link.PatchToFile("", &performance), -1);
}

}  // namespace
