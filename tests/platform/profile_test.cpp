// Tests of the profile store: defaults, cut values, numbers, and writes that keep the rest of the file.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "profile.h"
#include "ordinary_user.h"
#include "scratch_dir.h"

namespace {

std::string Read(const char* key, const char* fallback = "dflt", int size = 128)
{
    char buffer[256];
    GetProfileString("Wexo", key, fallback, buffer, size);
    return buffer;
}

TEST(Profile, MissingFileSectionOrKeyGivesTheDefault)
{
    ScratchDir dir;
    EXPECT_EQ(Read("Home", "C:\\WEXO"), "C:\\WEXO");
    EXPECT_EQ(GetProfileInt("Wexo", "MIDIchanel", 1), 1u);
    dir.write("win.ini", "[Other]\nHome=/elsewhere\n");
    EXPECT_EQ(Read("Home", "C:\\WEXO"), "C:\\WEXO");
}

TEST(Profile, ReadsKeysOfItsSectionWithoutRegardToCase)
{
    ScratchDir dir;
    dir.write("win.ini", "[windows]\nHome=wrong\n\n[WEXO]\n; a comment\n  home = /music/tx81z  \nPrinter=LPT2\n");
    EXPECT_EQ(Read("Home"), "/music/tx81z");
    EXPECT_EQ(Read("PRINTER"), "LPT2");
}

TEST(Profile, ValueIsCutToTheBufferAndCountReturned)
{
    ScratchDir dir;
    dir.write("win.ini", "[Wexo]\nHome=" + std::string(200, 'h') + "\n");
    char buffer[128];
    EXPECT_EQ(GetProfileString("Wexo", "Home", "", buffer, sizeof buffer), 127);
    EXPECT_EQ(std::string(buffer), std::string(127, 'h'));
    char small[4];
    EXPECT_EQ(GetProfileString("Wexo", "Missing", "330x", small, sizeof small), 3);
    EXPECT_STREQ(small, "330");
}

TEST(Profile, NumbersTakeTheirLeadingDigits)
{
    ScratchDir dir;
    dir.write("win.ini", "[Wexo]\nMIDIchanel=0\nMPUtrack=3rd\nBad=x\nEmpty=\n");
    EXPECT_EQ(GetProfileInt("Wexo", "MIDIchanel", 1), 0u);
    EXPECT_EQ(GetProfileInt("Wexo", "MPUtrack", 8), 3u);
    EXPECT_EQ(GetProfileInt("Wexo", "Bad", 8), 0u);
    EXPECT_EQ(GetProfileInt("Wexo", "Empty", 8), 0u);
}

TEST(Profile, WriteReplacesTheKeyAndKeepsEveryOtherLine)
{
    ScratchDir dir;
    const std::string before = "; my settings\n[windows]\nload=\n\n[Wexo]\nHome=/old\n; keep me\nPrinter=LPT1\n\n[After]\nx=1\n";
    dir.write("win.ini", before);
    ASSERT_TRUE(WriteProfileString("Wexo", "home", "/new"));
    EXPECT_EQ(dir.read("win.ini"),
              "; my settings\n[windows]\nload=\n\n[Wexo]\nHome=/new\n; keep me\nPrinter=LPT1\n\n[After]\nx=1\n");
}

TEST(Profile, WriteAddsKeyToItsSectionOrANewSection)
{
    ScratchDir dir;
    dir.write("win.ini", "[Wexo]\nHome=/h\n\n[After]\nx=1\n");
    ASSERT_TRUE(WriteProfileString("Wexo", "PortMPU", "2a0"));
    ASSERT_TRUE(WriteProfileString("New", "Key", "v"));
    EXPECT_EQ(dir.read("win.ini"), "[Wexo]\nHome=/h\nPortMPU=2a0\n\n[After]\nx=1\n\n[New]\nKey=v\n");
    EXPECT_EQ(Read("PortMPU"), "2a0");
}

TEST(Profile, WriteKeepsTheLineEndsOfTheFile)
{
    ScratchDir dir;
    struct Case {
        const char* what;
        std::string before;
        std::string after;
    };
    const Case cases[] = {
        {"CRLF lines: a key replaced, another section kept",
         "[windows]\r\nload=\r\n\r\n[Wexo]\r\nHome=/old\r\n",
         "[windows]\r\nload=\r\n\r\n[Wexo]\r\nHome=/new\r\n"},
        {"CRLF lines: a key and a section added",
         "[windows]\r\nload=\r\n",
         "[windows]\r\nload=\r\n\r\n[Wexo]\r\nHome=/new\r\n"},
        {"lines of both kinds keep theirs",
         "[Wexo]\nPrinter=LPT1\r\nHome=/old\n",
         "[Wexo]\nPrinter=LPT1\r\nHome=/new\n"},
    };
    for (const Case& c : cases) {
        dir.write("win.ini", c.before);
        ASSERT_TRUE(WriteProfileString("Wexo", "Home", "/new")) << c.what;
        EXPECT_EQ(dir.read("win.ini"), c.after) << c.what;
        EXPECT_EQ(Read("Home"), "/new") << c.what;
    }
}

TEST(Profile, WriteCreatesTheFileAndItsDirectory)
{
    ScratchDir dir;
    setenv("WEXO_INI", dir.file("config/wexo/win.ini").c_str(), 1);
    ASSERT_TRUE(WriteProfileString("Wexo", "MIDIchanel", "3"));
    EXPECT_EQ(dir.read("config/wexo/win.ini"), "[Wexo]\nMIDIchanel=3\n");
    EXPECT_EQ(GetProfileInt("Wexo", "MIDIchanel", 1), 3u);
}

TEST(Profile, NullValueRemovesKeyAndNullKeyRemovesSection)
{
    ScratchDir dir;
    dir.write("win.ini", "[A]\nk=1\nj=2\n[Wexo]\nHome=/h\n");
    ASSERT_TRUE(WriteProfileString("A", "k", nullptr));
    EXPECT_EQ(dir.read("win.ini"), "[A]\nj=2\n[Wexo]\nHome=/h\n");
    ASSERT_TRUE(WriteProfileString("A", nullptr, nullptr));
    EXPECT_EQ(dir.read("win.ini"), "[Wexo]\nHome=/h\n");
}

TEST(Profile, WriteLeavesNoTemporaryFileBehind)
{
    ScratchDir dir;
    ASSERT_TRUE(WriteProfileString("Wexo", "Home", "/h"));
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path()))
        ++files;
    EXPECT_EQ(files, 1);
}

TEST(Profile, FailedWriteKeepsTheOldFile)
{
    ScratchDir dir;
    const std::string before = "[Wexo]\nHome=/h\n";
    dir.write("win.ini", before);
    // A file size limit makes the new file's write fail half way, as a full disk would.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit tight = saved;
    tight.rlim_cur = 24;
    setrlimit(RLIMIT_FSIZE, &tight);
    const BOOL written = WriteProfileString("Wexo", "Printer", std::string(100, 'p').c_str());
    setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_FALSE(written);
    EXPECT_EQ(dir.read("win.ini"), before);
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path()))
        ++files;
    EXPECT_EQ(files, 1);
}

TEST(Profile, ALinkedProfileIsRewrittenThroughItsLinkAndAFifoIsNotRead)
{
    ScratchDir dir;
    dir.write("real.ini", "[Wexo]\nHome=/h\n");
    std::filesystem::create_symlink("real.ini", dir.file("win.ini"));
    ASSERT_TRUE(WriteProfileString("Wexo", "Printer", "LPT2"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("win.ini")));
    EXPECT_EQ(dir.read("real.ini"), "[Wexo]\nHome=/h\nPrinter=LPT2\n");

    setenv("WEXO_INI", dir.file("fifo.ini").c_str(), 1);
    ASSERT_EQ(::mkfifo(dir.file("fifo.ini").c_str(), 0600), 0);
    EXPECT_EQ(Read("Home", "C:\\WEXO"), "C:\\WEXO");   // read as empty, without waiting for a writer
    EXPECT_FALSE(WriteProfileString("Wexo", "Home", "/x"));
    EXPECT_TRUE(std::filesystem::is_fifo(dir.file("fifo.ini")));
}

TEST(Profile, AProfileThatCannotBeWrittenIsReportedAndKept)
{
    ScratchDir dir;
    dir.write("win.ini", "[Wexo]\nHome=/h\n");
    dir.write("file", "x");
    setenv("WEXO_INI", dir.file("file/win.ini").c_str(), 1);   // a path through a file
    EXPECT_FALSE(WriteProfileString("Wexo", "Home", "/x"));
    setenv("WEXO_INI", dir.file("win.ini").c_str(), 1);
    ::chmod(dir.file("win.ini").c_str(), 0444);
    ::chmod(dir.path().c_str(), 0777);
    EXPECT_EQ(AsOrdinaryUser([] { return WriteProfileString("Wexo", "Home", "/x") ? 1 : 0; }), 0);
    EXPECT_EQ(dir.read("win.ini"), "[Wexo]\nHome=/h\n");
}

} // namespace
