// wexo-tool check: a line on standard output for every bank and record with what opens it, one on standard error per problem.
#include <gtest/gtest.h>

#include <string>

#include "run_tool.h"
#include "scratch_dir.h"
#include "tool_fixture.h"

namespace {

void Write(const ScratchDir& dir, const std::string& name, const std::string& bytes) { dir.write(name, bytes); }

TEST(ToolCheck, EachBankAndWhatOpensIt)
{
    ScratchDir dir;
    Write(dir, "mixed.syx", std::string("\xF0\x43\x10\x12\x27\x40\xF7", 7) + Voices() + Performances() + SingleVoice());
    Write(dir, "bank.VCE", Voices() + CommentRecord("mine", {}));
    Write(dir, "bank.PRF", Performances().substr(16, 2432));
    Write(dir, "commented.syx", Voices());
    Write(dir, "commented.syx.cmt", CommentRecord("kept beside", {}));
    Write(dir, "two.syx", Voices() + Presets());
    struct Case {
        const char* file;
        std::vector<std::string> lines;   // after "FILE: "
    };
    for (const Case& good : {
             Case{"mixed.syx",
                  {"bank 1 at byte 7: 32 voices, device 1, checksum ok; the voice editor opens it (Open Bank...)",
                   "bank 2 at byte 4111: 32 performances, device 1, checksum ok; the performance editor opens it (Open Bank...)",
                   "bank 3 at byte 6561: voice, device 1, checksum ok; the editors open banks only; tx81z-sim --load takes it"}},
             Case{"two.syx",
                  {"bank 1 at byte 0: 32 voices, device 1, checksum ok; the voice editor opens it (Open Bank..., asking "
                   "which of the 2)",
                   "bank 2 at byte 4104: 32 voices, device 1, checksum ok; the voice editor opens it (Open Bank..., asking "
                   "which of the 2)"}},
             Case{"bank.VCE", {"bank 1 at byte 0: 32 voices, device 1, checksum ok, a bank file with comments; the voice "
                               "editor opens it (Open Bank...)"}},
             Case{"bank.PRF", {"bank 1: 32 performances, a bank file; the performance editor opens it (Open Bank...)"}},
             Case{"commented.syx", {"bank 1 at byte 0: 32 voices, device 1, checksum ok, comments in " + dir.file("commented.syx.cmt")
                                    + "; the voice editor opens it (Open Bank...)"}},
         }) {
        const std::string path = dir.file(good.file);
        const ToolRun run = RunTool({"check", path});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err, "");
        std::string expected;
        for (const std::string& line : good.lines)
            expected += path + ": " + line + "\n";
        EXPECT_EQ(run.out, expected);
    }
}

TEST(ToolCheck, OneLinePerProblemAndExitOne)
{
    ScratchDir dir;
    std::string cut = Performances();
    cut.resize(2000);
    Write(dir, "tail.syx", Voices() + Dx7Bank() + cut);
    Write(dir, "after.VCE", Voices() + "more bytes");
    Write(dir, "nothing.syx", Dx7Bank() + cut);
    struct Case {
        const char* file;
        std::vector<std::string> problems;
    };
    for (const Case& bad : {
             Case{"tail.syx", {"a DX7 bank (format 9) at byte 4104, not taken",
                               "a TX81Z performance bank cut off at byte 8208 (2000 of 2450 bytes), not taken"}},
             Case{"after.VCE", {"more follows the bank than its comment record"}},
             Case{"nothing.syx", {"a DX7 bank (format 9) at byte 0, not taken",
                                  "a TX81Z performance bank cut off at byte 4104 (2000 of 2450 bytes), not taken",
                                  "It holds no TX81Z bank or record."}},
         }) {
        const std::string path = dir.file(bad.file);
        std::string lines;
        for (const std::string& problem : bad.problems)
            lines += "wexo-tool: " + path + ": " + problem + "\n";
        const ToolRun run = RunTool({"check", path, FixturePath("factory-voices-I.syx")});
        EXPECT_EQ(run.exitCode, 1) << bad.file;
        EXPECT_EQ(run.err, lines);
    }
}

}  // namespace
