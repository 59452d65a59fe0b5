// wexo-tool convert: round trips between the forms, comments carried to the .syx.cmt file beside and back, the bank chosen, outputs never written over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_tool.h"
#include "scratch_dir.h"
#include "tool_fixture.h"

namespace {

std::string Body(const std::string& dump, std::size_t head, std::size_t size) { return dump.substr(head, size); }

// IN -> each step's file in turn; every step is a conversion of the file before it.
struct RoundTrip {
    const char* what;
    std::string input;                   // written as steps[0]
    std::vector<std::string> steps;      // file names: the input, then each output
    std::vector<std::string> expected;   // the bytes each output holds
    std::vector<std::string> comments;   // the bytes of each output's .cmt file beside ("" for none)
};

TEST(ToolConvert, RoundTripsGiveBackTheBytes)
{
    const std::string comments = CommentRecord("Factory", {{0, "the piano"}});
    const std::string voiceBank = Voices();
    const std::string performances = Performances();
    const std::vector<RoundTrip> trips = {
        {"voice bank .syx -> .VCE -> .syx", voiceBank, {"a.syx", "b.VCE", "c.syx"}, {voiceBank, voiceBank}, {"", ""}},
        {"voice bank with comments .VCE -> .syx -> .VCE", voiceBank + comments, {"a.VCE", "b.syx", "c.VCE"},
         {voiceBank, voiceBank + comments}, {comments, ""}},
        {"performance bank .syx -> .PRF -> .syx", performances, {"a.syx", "b.PRF", "c.syx"},
         {Body(performances, 16, 2432), performances}, {"", ""}},
        {"performance bank with comments .PRF -> .syx -> .PRF", Body(performances, 16, 2432) + comments,
         {"a.PRF", "b.syx", "c.PRF"}, {performances, Body(performances, 16, 2432) + comments}, {comments, ""}},
        {"single voice .syx -> .syx", SingleVoice(), {"a.syx", "b.syx"}, {SingleVoice()}, {""}},
        {"effect bank .EFF -> .EFF", EffectBank() + comments, {"a.EFF", "b.EFF"}, {EffectBank() + comments}, {""}},
    };
    for (const RoundTrip& trip : trips) {
        ScratchDir dir;
        dir.write(trip.steps[0], trip.input);
        for (std::size_t k = 1; k < trip.steps.size(); ++k) {
            const ToolRun run = RunTool({"convert", dir.file(trip.steps[k - 1]), dir.file(trip.steps[k])});
            EXPECT_EQ(run.exitCode, 0) << trip.what << ": " << run.err;
            EXPECT_EQ(run.err, "");
            EXPECT_EQ(dir.read(trip.steps[k]), trip.expected[k - 1]) << trip.what << ": " << trip.steps[k];
            EXPECT_EQ(ReadBytes(dir.file(trip.steps[k] + ".cmt")), trip.comments[k - 1]) << trip.what << ": " << trip.steps[k];
        }
    }
}

TEST(ToolConvert, TheBankChosenAndWhatCannotBeWritten)
{
    ScratchDir dir;
    const std::string presetsB = FixtureBytes("preset-voices-B.syx");
    dir.write("four.syx", Voices() + Performances() + Presets() + presetsB);
    dir.write("voices.syx", Voices());
    dir.write("effects.EFF", EffectBank());
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
        std::string saying;     // in standard error
        std::string written;    // what out holds afterwards ("" when it is not there)
    };
    const std::string four = dir.file("four.syx");
    for (const Case& conversion : {
             Case{{"convert", four, "out.VCE"}, 2,
                  "four.syx holds 3 banks .VCE can hold: pick one with --bank N (wexo-tool list " + four + " numbers them)", ""},
             Case{{"convert", four, "out.VCE", "--bank", "4"}, 0, "", presetsB},
             Case{{"convert", four, "out.PRF"}, 0, "", Body(Performances(), 16, 2432)},
             Case{{"convert", four, "out.VCE", "--bank", "2"}, 1,
                  "Its bank 2 is 32 performances, not a voice bank.", ""},
             Case{{"convert", four, "out.syx", "--bank", "5"}, 1, "It holds 4 banks, no bank 5.", ""},
             Case{{"convert", dir.file("voices.syx"), "out.PRF"}, 1, "It holds no performance bank to write as a .PRF file.", ""},
             Case{{"convert", dir.file("effects.EFF"), "out.syx"}, 1,
                  "It holds only effect banks, which have no System Exclusive form.", ""},
         }) {
        std::vector<std::string> arguments = conversion.arguments;
        const std::string out = dir.file(arguments[2]);
        arguments[2] = out;
        const ToolRun run = RunTool(arguments);
        EXPECT_EQ(run.exitCode, conversion.exitCode) << run.err;
        EXPECT_NE(run.err.find(conversion.saying), std::string::npos) << run.err;
        EXPECT_EQ(ReadBytes(out), conversion.written) << arguments[2];
        std::remove(out.c_str());
    }
}

TEST(ToolConvert, NothingWrittenOverWithoutForce)
{
    ScratchDir dir;
    dir.write("voices.syx", Voices());
    dir.write("there.VCE", "keep me");
    dir.write("there.syx", Presets());
    dir.write("there.syx.cmt", "keep me too");
    dir.write("commented.VCE", Voices() + CommentRecord("note", {}));
    const std::string voices = dir.file("voices.syx");
    struct Case {
        std::vector<std::string> arguments;
        std::string refused;   // the file named in the refusal
    };
    for (const Case& refusal : {
             Case{{"convert", voices, dir.file("there.VCE")}, dir.file("there.VCE")},
             Case{{"convert", voices, voices}, voices},
             Case{{"convert", dir.file("commented.VCE"), dir.file("there.syx")}, dir.file("there.syx.cmt")},
         }) {
        const ToolRun run = RunTool(refusal.arguments);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err, "wexo-tool: " + refusal.refused + ": It exists already: --force replaces it.\n");
    }
    EXPECT_EQ(dir.read("there.VCE"), "keep me");
    EXPECT_EQ(dir.read("there.syx"), Presets());
    EXPECT_EQ(dir.read("there.syx.cmt"), "keep me too");
    EXPECT_EQ(dir.read("voices.syx"), Voices());

    const ToolRun forced = RunTool({"convert", voices, dir.file("there.VCE"), "--force"});
    EXPECT_EQ(forced.exitCode, 0) << forced.err;
    EXPECT_EQ(dir.read("there.VCE"), Voices());
    // The comments beside a .syx file replaced are its own: none pass to a bank that has none.
    const ToolRun replaced = RunTool({"convert", voices, dir.file("there.syx"), "--force"});
    EXPECT_EQ(replaced.exitCode, 0) << replaced.err;
    EXPECT_EQ(dir.read("there.syx"), Voices());
    EXPECT_FALSE(Exists(dir.file("there.syx.cmt")));
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().string().find(".wexo-new-"), std::string::npos) << "a copy left: " << entry.path();
}

}  // namespace
