// wexo-tool tuning: a scale written as a table's dump, the tables of a file printed, and every fault on one line with exit 1 or 2.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "run_tool.h"

namespace {

constexpr const char* EDO12 = "12-EDO\n12\n100.0\n200.0\n300.0\n400.0\n500.0\n600.0\n700.0\n800.0\n900.0\n1000.0\n1100.0\n2/1\n";

class ToolTuning : public ::testing::Test {
protected:
    ToolTuning()
    {
        char name[] = "/tmp/wexo-tuning-XXXXXX";
        dir = ::mkdtemp(name) ? name : "/tmp";
    }
    ~ToolTuning() override { std::system(("rm -rf '" + dir + "'").c_str()); }

    std::string write(const std::string& name, const std::string& text) const
    {
        std::ofstream(dir + "/" + name, std::ios::binary) << text;
        return dir + "/" + name;
    }
    std::string read(const std::string& name) const
    {
        std::ifstream in(dir + "/" + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static std::string hex(const std::string& bytes)
    {
        std::string text;
        char two[4];
        for (unsigned char byte : bytes) {
            std::snprintf(two, sizeof two, "%s%02X", text.empty() ? "" : " ", byte);
            text += two;
        }
        return text;
    }

    std::string dir;
};

TEST_F(ToolTuning, AScaleBecomesTheTablesDump)
{
    const std::string scale = write("12.scl", EDO12);
    const ToolRun octave = RunTool({"tuning", scale, "--octave", "-o", dir + "/octave.syx"});
    EXPECT_EQ(octave.exitCode, 0) << octave.err;
    EXPECT_EQ(octave.out, dir + "/octave.syx: 12 keys tuned; 0 keys beyond the table's range held at its ends; "
                                "largest rounding error 0.00 cents.\n");
    EXPECT_EQ(hex(read("octave.syx")), "F0 43 00 7E 00 22 4C 4D 20 20 4D 43 52 54 45 30 3C 00 3D 00 3E 00 3F 00 40 00 "
                                       "41 00 42 00 43 00 44 00 45 00 46 00 47 00 6A F7");

    // Each key a quarter tone above the one below, from key 60; device 3.
    const std::string quarter = write("24.scl", "quarter tones\n1\n50.0\n");
    const std::string map = write("60.kbm", "0\n0\n127\n60\n60\n261.6255653\n0\n");
    const ToolRun full = RunTool({"tuning", quarter, "--kbm", map, "--full", "--device", "3", "-o", dir + "/full.syx"});
    EXPECT_EQ(full.exitCode, 0) << full.err;
    const std::string dump = read("full.syx");
    ASSERT_EQ(dump.size(), 274u);
    EXPECT_EQ(hex(dump.substr(0, 16)), "F0 43 02 7E 02 0A 4C 4D 20 20 4D 43 52 54 45 31");

    const ToolRun printed = RunTool({"tuning", "--print", dir + "/full.syx"});
    EXPECT_EQ(printed.exitCode, 0) << printed.err;
    EXPECT_EQ(printed.out.substr(0, printed.out.find('\n')), "a full keyboard micro-tuning table, device 3, checksum ok:");
    for (const char* line : {"\nC3    C3     0     +0.00\n", "\nC#3   C3    32    -50.00\n", "\nD3    C#3    0   -100.00\n",
                             "\nC-2   F#0    0  +3000.00\n"})
        EXPECT_NE(printed.out.find(line), std::string::npos) << line;
}

TEST_F(ToolTuning, FaultsAreOneLineWithTheirExitCode)
{
    const std::string good = write("12.scl", EDO12);
    const std::string broken = write("broken.scl", "broken\n2\n3/0\n2/1\n");
    const std::string nineteen = write("19.scl", "19\n19\n63.2\n126.3\n189.5\n252.6\n315.8\n378.9\n442.1\n505.3\n568.4\n"
                                                 "631.6\n694.7\n757.9\n821.1\n884.2\n947.4\n1010.5\n1073.7\n1136.8\n2/1\n");
    const std::string badMap = write("bad.kbm", "12\n0\n200\n");
    const std::string out = dir + "/out.syx";
    const std::string there = write("there.syx", "kept");
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
        std::string err;   // its first line
    };
    const Case cases[] = {
        {{"tuning", broken, "--full", "-o", out}, 1,
         "wexo-tool: " + broken + ": line 3: \"3/0\" is a ratio with zero, which no pitch is."},
        {{"tuning", nineteen, "--octave", "-o", out}, 1,
         "wexo-tool: " + nineteen + ": The scale has 19 notes to its period; the octave table holds 12 to the octave. "
                                    "Import it into the full table."},
        {{"tuning", good, "--kbm", badMap, "--full", "-o", out}, 1,
         "wexo-tool: " + badMap + ": line 3: the last key to retune is 200, outside 0..127."},
        {{"tuning", dir + "/none.scl", "--full", "-o", out}, 1, "wexo-tool: " + dir + "/none.scl: It does not exist."},
        {{"tuning", good, "--full", "-o", dir + "/no/such/dir/out.syx"}, 1,
         "wexo-tool: " + dir + "/no/such/dir/out.syx: Its directory does not exist."},
        {{"tuning", good, "--full", "-o", there}, 1, "wexo-tool: " + there + ": It exists already: --force replaces it."},
        {{"tuning", "--print", good}, 1, "wexo-tool: " + good + ": It holds no System Exclusive messages and is no bank file."},
        {{"tuning", good, "--octave", "--full", "-o", out}, 2, "wexo-tool tuning: say which table: --octave or --full"},
        {{"tuning", good, "--full"}, 2, "wexo-tool tuning: no output file given (-o OUT.syx)"},
        {{"tuning", good, "--full", "--device", "17", "-o", out}, 2,
         "wexo-tool tuning: --device takes a number from 1 to 16, not '17'"},
        {{"tuning", "--print", good, "--full"}, 2, "wexo-tool tuning: --print takes a file and nothing more"},
    };
    for (const Case& c : cases) {
        const ToolRun run = RunTool(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.err;
        EXPECT_EQ(run.err.substr(0, run.err.find('\n')), c.err);
        EXPECT_EQ(run.out, "");
    }
    EXPECT_EQ(::access(out.c_str(), F_OK), -1) << "nothing written";
    EXPECT_EQ(read("there.syx"), "kept");
    EXPECT_EQ(RunTool({"tuning", good, "--full", "-o", there, "--force"}).exitCode, 0);
    EXPECT_EQ(read("there.syx").size(), 274u);
}

} // namespace
