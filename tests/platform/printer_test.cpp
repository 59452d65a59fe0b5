// Tests of the printer destination: text appended to a file or a device, refusals, and output that did not arrive.
#include "printer.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "scratch_dir.h"

namespace {

int Print(const char* destination, const char* text)
{
    const int handle = OpenPrinter(destination);
    if (handle < 0)
        return -2;
    WritePrinter(handle, text);
    return ClosePrinter(handle);
}

TEST(Printer, AFileIsAppendedToWithLinesEndingInCarriageReturnAndLineFeed)
{
    ScratchDir dir;
    EXPECT_EQ(Print("sheet.txt", "one\n"), 0);
    EXPECT_EQ(Print("sheet.txt", "two\n"), 0);
    EXPECT_EQ(dir.read("sheet.txt"), "one\r\ntwo\r\n");
    EXPECT_EQ(Print("/dev/null", "to a device\n"), 0);

    const char* path = std::getenv("PATH");
    const std::string kept = path ? path : "";
    setenv("PATH", dir.path().c_str(), 1);   // no print queue: a device name is a file of that name
    EXPECT_EQ(Print("lpt2:", "queued\n"), 0);
    setenv("PATH", kept.c_str(), 1);
    EXPECT_EQ(dir.read("lpt2:"), "queued\r\n");
}

TEST(Printer, WhatCannotTakeTheTextIsRefusedOrReported)
{
    ScratchDir dir;
    ASSERT_EQ(::mkfifo(dir.file("LPT9").c_str(), 0600), 0);   // no reader: an open would wait for good
    std::filesystem::create_directory(dir.file("sheets"));
    EXPECT_EQ(OpenPrinter("LPT9"), -1);
    EXPECT_EQ(OpenPrinter("sheets"), -1);
    EXPECT_EQ(OpenPrinter(""), -1);
    EXPECT_EQ(ClosePrinter(12345), -1);

    // A file-size limit stops the text half way, as a full disk would.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    rlimit small = before;
    small.rlim_cur = 8;
    setrlimit(RLIMIT_FSIZE, &small);
    const int result = Print("full.txt", "a sheet longer than the disk holds\n");
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, SIG_DFL);
    EXPECT_EQ(result, -1);
}

} // namespace
