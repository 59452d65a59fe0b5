// wexo-tool's frame and its check verb: usage, exit codes, and one line per problem naming the file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

#include "run_tool.h"

namespace {

const std::string FIXTURES = WEXO_FIXTURES;

TEST(ToolFrame, HelpAndUsageErrors)
{
    const ToolRun help = RunTool({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("usage: wexo-tool VERB"), std::string::npos);
    EXPECT_NE(help.out.find("  check "), std::string::npos);
    EXPECT_EQ(help.err, "");

    const ToolRun verbHelp = RunTool({"check", "--help"});
    EXPECT_EQ(verbHelp.exitCode, 0);
    EXPECT_EQ(verbHelp.out.rfind("usage: wexo-tool check FILE...", 0), 0u);

    struct Case {
        std::vector<std::string> arguments;
        const char* saying;
    };
    for (const Case& usage : {Case{{}, "usage: wexo-tool VERB"}, Case{{"frobnicate"}, "unknown verb 'frobnicate'"},
                              Case{{"check"}, "wexo-tool check: no file given"},
                              Case{{"check", "--bogus", "x.syx"}, "wexo-tool check: unknown option --bogus"}}) {
        const ToolRun run = RunTool(usage.arguments);
        EXPECT_EQ(run.exitCode, 2) << usage.saying;
        EXPECT_NE(run.err.find(usage.saying), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

TEST(ToolCheck, GoodFilesAndOneLinePerProblem)
{
    const ToolRun good = RunTool({"check", FIXTURES + "/factory-voices-I.syx", FIXTURES + "/factory-performances.syx"});
    EXPECT_EQ(good.exitCode, 0) << good.err;
    EXPECT_EQ(good.err, "");

    char dirName[] = "/tmp/wexo-check-XXXXXX";
    ASSERT_NE(::mkdtemp(dirName), nullptr);
    const std::string dir = dirName;
    std::ifstream in(FIXTURES + "/factory-voices-I.syx", std::ios::binary);
    std::string bank(std::istreambuf_iterator<char>(in), {});
    std::ofstream(dir + "/cut.syx", std::ios::binary) << bank.substr(0, 4103);
    std::string wrong = bank;
    wrong[4102] = static_cast<char>(wrong[4102] ^ 1);
    std::ofstream(dir + "/wrong.syx", std::ios::binary) << wrong;
    ASSERT_EQ(::mkfifo((dir + "/fifo.syx").c_str(), 0600), 0);

    struct Case {
        std::string file;
        std::vector<std::string> problems;
    };
    for (const Case& bad : {Case{dir + "/none.syx", {"It does not exist."}},
                            Case{dir, {"It is a directory."}},
                            Case{dir + "/fifo.syx", {"It is not a regular file."}},
                            Case{dir + "/wrong.syx", {"a voice bank at byte 0 whose checksum is wrong"}},
                            Case{dir + "/cut.syx", {"It holds no TX81Z bank or record.",
                                                    "a TX81Z voice bank cut off at byte 0 (4103 of 4104 bytes), not taken"}}}) {
        std::string lines;
        for (const std::string& problem : bad.problems)
            lines += "wexo-tool: " + bad.file + ": " + problem + "\n";
        const ToolRun run = RunTool({"check", bad.file});
        EXPECT_EQ(run.exitCode, 1) << bad.file;
        EXPECT_EQ(run.err, lines);
    }
    std::system(("rm -rf '" + dir + "'").c_str());
}

} // namespace
