// wexo-tool split and merge: a collection into a file per bank and back, comments beside, nothing written over or half done.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_tool.h"
#include "scratch_dir.h"
#include "tool_fixture.h"

namespace {

const std::string PARAMETER_CHANGE("\xF0\x43\x10\x12\x27\x40\xF7", 7);

struct SplitCase {
    const char* input;
    std::string bytes;
    std::vector<std::pair<std::string, std::string>> files;   // each file in DIR and its bytes
    std::vector<std::string> printed;                         // the lines split prints, after "DIR/"
};

TEST(ToolSplit, EveryBankAFileOfItsOwn)
{
    const std::string comments = CommentRecord("Factory", {{3, "organ"}});
    const std::vector<SplitCase> cases = {
        {"collection.syx", PARAMETER_CHANGE + Voices() + Performances() + Presets() + SingleVoice(),
         {{"collection-1.syx", Voices()}, {"collection-2.syx", Performances()}, {"collection-3.syx", Presets()},
          {"collection-4.syx", SingleVoice()}},
         {"collection-1.syx: 32 voices", "collection-2.syx: 32 performances", "collection-3.syx: 32 voices",
          "collection-4.syx: voice"}},
        {"bank.VCE", Voices() + comments, {{"bank-1.syx", Voices()}, {"bank-1.syx.cmt", comments}}, {"bank-1.syx: 32 voices"}},
        {"effects.EFF", EffectBank() + comments, {{"effects-1.EFF", EffectBank() + comments}}, {"effects-1.EFF: 32 effects"}},
    };
    for (const SplitCase& split : cases) {
        ScratchDir dir;
        dir.write(split.input, split.bytes);
        const ToolRun run = RunTool({"split", dir.file(split.input), dir.file("parts")});
        EXPECT_EQ(run.exitCode, 0) << split.input << ": " << run.err;
        std::string printed;
        for (const std::string& line : split.printed)
            printed += dir.file("parts") + "/" + line + "\n";
        EXPECT_EQ(run.out, printed);
        for (const auto& [name, bytes] : split.files)
            EXPECT_EQ(dir.read("parts/" + name), bytes) << split.input << ": " << name;
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.file("parts")), {}),
                  static_cast<std::ptrdiff_t>(split.files.size()));
    }
}

TEST(ToolSplit, NothingWrittenWhenOneFileIsThere)
{
    ScratchDir dir;
    dir.write("two.syx", Voices() + Performances());
    std::filesystem::create_directory(dir.file("parts"));
    dir.write("parts/two-2.syx", "keep me");
    const ToolRun run = RunTool({"split", dir.file("two.syx"), dir.file("parts")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "wexo-tool: " + dir.file("parts/two-2.syx") + ": It exists already: --force replaces it.\n");
    EXPECT_FALSE(Exists(dir.file("parts/two-1.syx")));
    EXPECT_EQ(dir.read("parts/two-2.syx"), "keep me");

    const ToolRun forced = RunTool({"split", dir.file("two.syx"), dir.file("parts"), "--force"});
    EXPECT_EQ(forced.exitCode, 0) << forced.err;
    EXPECT_EQ(dir.read("parts/two-2.syx"), Performances());

    dir.write("plain", "a file");
    const ToolRun intoFile = RunTool({"split", dir.file("two.syx"), dir.file("plain")});
    EXPECT_EQ(intoFile.exitCode, 1);
    EXPECT_EQ(intoFile.err, "wexo-tool: " + dir.file("plain") + ": It is not a directory.\n");
}

TEST(ToolMerge, BanksOneAfterTheOther)
{
    const std::string comments = CommentRecord("Factory", {});
    struct MergeCase {
        std::vector<std::pair<std::string, std::string>> inputs;
        std::string merged;
        std::string mergedComments;   // OUT.syx.cmt; "" for none
        std::string err;              // after "wexo-tool: DIR/"
    };
    for (const MergeCase& merge : {
             MergeCase{{{"a.syx", Voices()}, {"b.syx", PARAMETER_CHANGE + Performances()}, {"c.syx", SingleVoice()}},
                       Voices() + Performances() + SingleVoice(), "", ""},
             MergeCase{{{"a.VCE", Voices() + comments}}, Voices(), comments, ""},
             MergeCase{{{"a.VCE", Voices() + comments}, {"b.syx", Presets()}}, Voices() + Presets(), "",
                       "a.VCE: its comments stay behind: a file of several banks has none\n"},
         }) {
        ScratchDir dir;
        std::vector<std::string> arguments = {"merge", dir.file("out.syx")};
        for (const auto& [name, bytes] : merge.inputs) {
            dir.write(name, bytes);
            arguments.push_back(dir.file(name));
        }
        const ToolRun run = RunTool(arguments);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err, merge.err.empty() ? "" : "wexo-tool: " + dir.path().string() + "/" + merge.err);
        EXPECT_EQ(dir.read("out.syx"), merge.merged);
        EXPECT_EQ(ReadBytes(dir.file("out.syx.cmt")), merge.mergedComments);
    }
}

TEST(ToolMerge, NothingWrittenWhenAnInputCannotGo)
{
    ScratchDir dir;
    dir.write("voices.syx", Voices());
    dir.write("effects.EFF", EffectBank());
    const ToolRun run = RunTool({"merge", dir.file("out.syx"), dir.file("voices.syx"), dir.file("effects.EFF"),
                                 dir.file("missing.syx")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "wexo-tool: " + dir.file("effects.EFF")
                           + ": It is an effect bank, which has no System Exclusive form: it stays a .EFF file.\n"
                           + "wexo-tool: " + dir.file("missing.syx") + ": It does not exist.\n");
    EXPECT_FALSE(Exists(dir.file("out.syx")));
}

}  // namespace
