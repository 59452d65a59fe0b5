// Tests of OpenFile: reading, writing without emptying, creating, probing, and the reasons of failures.
#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "openfile.h"
#include "scratch_dir.h"

namespace {

TEST(OpenFile, CreateEmptiesAnExistingFile)
{
    ScratchDir dir;
    dir.write("VCED.DMP", "old contents");
    OFSTRUCT of;
    const HFILE handle = OpenFile("VCED.DMP", &of, OF_CREATE | OF_WRITE);
    ASSERT_NE(handle, HFILE_ERROR);
    ASSERT_EQ(::write(handle, "new", 3), 3);
    ::close(handle);
    EXPECT_EQ(dir.read("VCED.DMP"), "new");
    EXPECT_EQ(of.nErrCode, 0u);
}

TEST(OpenFile, WriteKeepsWhatTheFileHeld)
{
    ScratchDir dir;
    dir.write("bank.vce", "0123456789");
    OFSTRUCT of;
    const HFILE handle = OpenFile("bank.vce", &of, OF_WRITE);
    ASSERT_NE(handle, HFILE_ERROR);
    ASSERT_EQ(::lseek(handle, 4, SEEK_SET), 4);
    ASSERT_EQ(::write(handle, "ab", 2), 2);
    ::close(handle);
    EXPECT_EQ(dir.read("bank.vce"), "0123ab6789");
}

TEST(OpenFile, MissingFileFailsWithItsReason)
{
    ScratchDir dir;
    OFSTRUCT of;
    EXPECT_EQ(OpenFile("nothing.dmp", &of, OF_READ), HFILE_ERROR);
    EXPECT_EQ(of.nErrCode, static_cast<UINT>(ENOENT));
    EXPECT_EQ(OpenFile("nothing.dmp", &of, OF_WRITE), HFILE_ERROR);
    EXPECT_EQ(OpenFile("", &of, OF_READ), HFILE_ERROR);
}

TEST(OpenFile, ExistTestsWithoutOpening)
{
    ScratchDir dir;
    dir.write("here.prf", "x");
    OFSTRUCT of;
    EXPECT_EQ(OpenFile("here.prf", &of, OF_EXIST), 0);
    EXPECT_EQ(OpenFile("gone.prf", &of, OF_EXIST), HFILE_ERROR);
}

TEST(OpenFile, BackslashSeparatesDirectories)
{
    ScratchDir dir;
    std::filesystem::create_directory(dir.file("banks"));
    dir.write("banks/my.vce", "bank");
    OFSTRUCT of;
    const HFILE handle = OpenFile("banks\\my.vce", &of, OF_READ);
    ASSERT_NE(handle, HFILE_ERROR);
    char buffer[8] = {};
    EXPECT_EQ(::read(handle, buffer, sizeof buffer), 4);
    ::close(handle);
    EXPECT_EQ(std::string(of.szPathName), (std::filesystem::canonical(dir.path()) / "banks/my.vce").string());
}

TEST(OpenFile, RefusesWhatIsNotARegularFileWithoutWaiting)
{
    ScratchDir dir;
    ASSERT_EQ(::mkfifo(dir.file("VCED.DMP").c_str(), 0600), 0);   // no writer: a plain open would wait for good
    std::filesystem::create_directory(dir.file("bank.vce"));
    for (const char* name : {"VCED.DMP", "bank.vce", "/dev/null"}) {
        for (const UINT style : {OF_READ, OF_WRITE, OF_READWRITE, static_cast<UINT>(OF_CREATE | OF_WRITE)}) {
            OFSTRUCT of;
            EXPECT_EQ(OpenFile(name, &of, style), HFILE_ERROR) << name << " style " << style;
            EXPECT_NE(of.nErrCode, 0u) << name << " style " << style;
        }
    }
}

} // namespace
