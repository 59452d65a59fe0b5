// wexo-tool library: import with its one line and the refused files, find and similar as tab-separated lines, export a valid bank, a library file that is not ours left alone.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "file_contents.h"
#include "run_tool.h"

namespace {

const std::string FIXTURES = WEXO_FIXTURES;
// The instrument's own banks among the fixtures (the folders beside them hold other files).
const std::vector<std::string> BANKS = [] {
    std::vector<std::string> banks;
    for (const char* name : {"factory-voices-I.syx", "preset-voices-A.syx", "preset-voices-B.syx", "preset-voices-C.syx",
                             "preset-voices-D.syx", "factory-performances.syx"})
        banks.push_back(FIXTURES + "/" + name);
    return banks;
}();

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, '\t');)
        fields.push_back(field);
    return fields;
}

class LibraryVerbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char name[] = "/tmp/wexo-library-verb-XXXXXX";
        dir = ::mkdtemp(name);
        db = dir + "/library.sqlite";
        ::setenv("WEXO_INI", (dir + "/win.ini").c_str(), 1);
    }
    void TearDown() override
    {
        std::filesystem::remove_all(dir);
        ::unsetenv("WEXO_INI");
    }
    // wexo-tool library COMMAND --db DB ARGUMENTS...
    ToolRun Library(const std::vector<std::string>& words) const
    {
        std::vector<std::string> all = {"library", words.front(), "--db", db};
        all.insert(all.end(), words.begin() + 1, words.end());
        return RunTool(all);
    }
    // wexo-tool library import --db DB, the fixtures' banks and more.
    ToolRun ImportBanks(const std::vector<std::string>& more = {}) const
    {
        std::vector<std::string> words = {"import"};
        words.insert(words.end(), BANKS.begin(), BANKS.end());
        words.insert(words.end(), more.begin(), more.end());
        return Library(words);
    }
    void Write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(dir + "/" + name, std::ios::binary) << bytes;
    }

    std::string dir, db;
};

TEST_F(LibraryVerbTest, ImportEndsWithOneLineAndNamesEachRefusedFile)
{
    Write("cut.syx", std::string("\xF0\x43\x00\x04\x20\x00", 6) + std::string(100, '\0'));
    const ToolRun first = ImportBanks({dir + "/cut.syx"});
    EXPECT_EQ(first.exitCode, 1) << "a file refused";
    EXPECT_EQ(first.out, "imported 6 files: 160 voices (128 new), 24 performances (24 new), 0 effects (0 new); 1 files refused\n");
    EXPECT_EQ(first.err, "wexo-tool: " + dir + "/cut.syx: It ends before the bank does (106 of 4104 bytes).\n")
        << "no progress bar off a terminal";
    const ToolRun again = ImportBanks();
    EXPECT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(again.out, "imported 6 files: 160 voices (0 new), 24 performances (0 new), 0 effects (0 new); 0 files refused\n");
}

TEST_F(LibraryVerbTest, FindAndSimilarPrintTabSeparatedLines)
{
    ASSERT_EQ(ImportBanks().exitCode, 0);
    const ToolRun find = Library({"find", "PIANO"});
    EXPECT_EQ(find.exitCode, 0) << find.err;
    const std::vector<std::string> found = Lines(find.out);
    ASSERT_EQ(found.size(), 6u) << find.out;
    EXPECT_EQ(found[1], "GrandPiano\t2\t" + FIXTURES + "/factory-voices-I.syx:1:1");
    for (const std::string& line : found)
        EXPECT_EQ(Fields(line).size(), 3u) << line;
    const ToolRun performances = Library({"find", "--kind", "performance", "wind"});
    EXPECT_EQ(performances.out, "Wind Band\t1\t" + FIXTURES + "/factory-performances.syx:1:6\n");

    const ToolRun similar = Library({"similar", "factory-voices-I.syx:1:1", "-n", "3"});
    EXPECT_EQ(similar.exitCode, 0) << similar.err;
    const std::vector<std::string> near = Lines(similar.out);
    ASSERT_EQ(near.size(), 3u);
    double last = 0;
    for (const std::string& line : near) {
        const std::vector<std::string> fields = Fields(line);
        ASSERT_EQ(fields.size(), 4u) << line;
        EXPECT_NE(fields[0], "GrandPiano") << "the voice asked about is not its own neighbour";
        EXPECT_GE(std::stod(fields[3]), last);
        last = std::stod(fields[3]);
    }
    const ToolRun nowhere = Library({"similar", "nosuch.syx:1:1"});
    EXPECT_EQ(nowhere.exitCode, 1);
    EXPECT_EQ(nowhere.err, "wexo-tool: nosuch.syx:1:1: no file of the library is named so\n");
}

TEST_F(LibraryVerbTest, ExportWritesABankOfTheRecordsThatReadsBackAsThem)
{
    ASSERT_EQ(ImportBanks().exitCode, 0);
    const std::string out = dir + "/picked.syx";
    const ToolRun run = Library({"export", "--bank", out, "preset-voices-A.syx:1:15", "factory-voices-I.syx:1:1"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const FileRead read = ReadFileContents(out);
    ASSERT_TRUE(read.ok);
    ASSERT_EQ(read.contents.records.size(), 1u);
    EXPECT_EQ(read.contents.records[0].kind, RecordKind::VoiceBank);
    EXPECT_TRUE(read.contents.records[0].checksumRight);
    EXPECT_EQ(std::string(read.contents.records[0].data.begin() + 57, read.contents.records[0].data.begin() + 67), "Wood Piano");
    EXPECT_EQ(Library({"export", "--bank", out, "factory-performances.syx:1:6", "preset-voices-A.syx:1:1"}).exitCode, 1)
        << "a voice bank's place and a performance's: mixed kinds";
    EXPECT_EQ(Library({"export", out}).exitCode, 2);
    EXPECT_EQ(Library({"export", "--bank", out, "factory-voices-I.syx:1:2"}).exitCode, 1) << "a file that is there stays";
    EXPECT_EQ(Library({"export", "--bank", out, "--force", "factory-voices-I.syx:1:2"}).exitCode, 0);
    const std::string own = dir + "/picked.PRF";
    EXPECT_EQ(Library({"export", "--bank", own, "factory-performances.syx:1:6"}).exitCode, 0);
    const FileRead bank = ReadFileContents(own);
    ASSERT_TRUE(bank.ok);
    ASSERT_EQ(bank.contents.records.size(), 1u);
    EXPECT_TRUE(bank.contents.ownBankFile);
    EXPECT_EQ(std::string(bank.contents.records[0].data.begin() + 66, bank.contents.records[0].data.begin() + 76), "Wind Band ");
}

TEST_F(LibraryVerbTest, AFileThatIsNoLibraryIsLeftAloneWithAWayOn)
{
    Write("library.sqlite", std::string(2000, 'z'));
    const ToolRun run = Library({"find", "x"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "wexo-tool: The file " + db + " is no library of Wexo; it is left as it is.\n"
                           "wexo-tool: start a new library with --db " + dir + "/library-2.sqlite\n");
    std::ifstream in(db, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), std::string(2000, 'z'));
    const ToolRun usage = RunTool({"library"});
    EXPECT_EQ(usage.exitCode, 2);
    EXPECT_NE(usage.err.find("usage: wexo-tool library import"), std::string::npos);
    EXPECT_EQ(RunTool({"library", "frobnicate"}).exitCode, 2);
}

}  // namespace
