// wexo-tool list: every bank and record of a file with its header, its entries as the bank list shows them and its comments.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_tool.h"
#include "scratch_dir.h"
#include "tool_fixture.h"

namespace {

std::string WithByte(std::string bytes, std::size_t at, char value)
{
    bytes[at] = value;
    return bytes;
}

// The voice bank with voice 5's name ending early (a 0 byte) and holding a byte no terminal shows.
std::string OddNames()
{
    std::string bank = Voices();
    const std::size_t name5 = 6 + 4 * 128 + 57;
    bank[name5 + 2] = '\0';
    bank[6 + 5 * 128 + 57] = '\x01';
    std::string data = bank.substr(6, 4096);
    unsigned sum = 0;
    for (char byte : data)
        sum += static_cast<unsigned char>(byte);
    bank[4102] = static_cast<char>((-static_cast<int>(sum)) & 0x7F);
    return bank;
}

TEST(ToolList, HeadersEntriesAndComments)
{
    ScratchDir dir;
    dir.write("mixed.syx", std::string("\xF0\x43\x10\x12\x27\x40\xF7", 7) + WithByte(Presets(), 2, '\x02') + Dx7Bank()
                               + Performances() + SingleVoice());
    dir.write("bank.VCE", Voices() + CommentRecord("Factory set", {{0, "the piano"}, {31, "a drum"}}));
    dir.write("bank.PRF", Performances().substr(16, 2432));
    dir.write("effects.EFF", EffectBank());
    dir.write("odd.syx", OddNames());
    struct Case {
        const char* file;
        std::vector<std::string> lines;   // these lines, in this order, among the output's
        std::size_t lineCount;
    };
    for (const Case& listed : {
             Case{"mixed.syx",
                  {"bank 1: 32 voices, device 3, checksum ok", "  01 GrandPiano", "bank 2: 32 performances, device 1, checksum ok",
                   "  01 AcustcGuit", "  32 SINGLE", "bank 3: voice, device 1, checksum ok", "  GrandPiano",
                   "  other: a DX7 bank (format 9) at byte 4111"},
                  1 + 32 + 1 + 32 + 1 + 1 + 1},
             Case{"bank.VCE",
                  {"bank 1: 32 voices, device 1, checksum ok", "  comment: Factory set", "  01 GrandPiano  the piano",
                   "  02 LoTine81Z", "  32 Hand Drum   a drum"},
                  1 + 1 + 32},
             Case{"bank.PRF", {"bank 1: 32 performances, no dump frame", "  01 AcustcGuit"}, 1 + 32},
             Case{"effects.EFF", {"bank 1: 32 effects, no dump frame"}, 1 + 32},
             Case{"odd.syx", {"  05 Th", "  06 ?riteCelst"}, 1 + 32},
         }) {
        const ToolRun run = RunTool({"list", dir.file(listed.file)});
        EXPECT_EQ(run.exitCode, 0) << listed.file << ": " << run.err;
        EXPECT_EQ(run.err, "");
        const std::vector<std::string> lines = Lines(run.out);
        EXPECT_EQ(lines.size(), listed.lineCount) << listed.file << "\n" << run.out;
        auto at = lines.begin();
        for (const std::string& line : listed.lines) {
            at = std::find(at, lines.end(), line);
            EXPECT_NE(at, lines.end()) << listed.file << ": no line '" << line << "' in\n" << run.out;
        }
    }
}

TEST(ToolList, SeveralFilesEachUnderItsName)
{
    const std::string voices = FixturePath("factory-voices-I.syx");
    const std::string performances = FixturePath("factory-performances.syx");
    const ToolRun run = RunTool({"list", voices, performances});
    EXPECT_EQ(run.exitCode, 0);
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 2u * (1 + 1 + 32));
    EXPECT_EQ(lines[0], voices + ":");
    EXPECT_EQ(lines[1], "bank 1: 32 voices, device 1, checksum ok");
    EXPECT_EQ(lines[34], performances + ":");
    EXPECT_EQ(lines[35], "bank 1: 32 performances, device 1, checksum ok");
}

}  // namespace
