// Tests of the bank comments: loading the record from a bank file, storing texts, saving the record into the file.
#include "tx81zcmt.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "headless_backend.h"
#include "scratch_dir.h"

namespace {

constexpr long BANK = 4104;
constexpr std::size_t RECORD = sizeof(COMMENT32);

// A record as a bank file holds it: tag, bank comment, entry comments.
std::string Record(const std::string& tag, const std::string& bank, int entry, const std::string& comment)
{
    std::string record(RECORD, '\0');
    record.replace(0, tag.size(), tag);
    record.replace(8, bank.size(), bank);
    record.replace(88 + 80 * static_cast<std::size_t>(entry), comment.size(), comment);
    return record;
}

class CommentTest : public testing::Test {
protected:
    void SetUp() override { TheHeadlessBackend().clearBoxes(); }
    ScratchDir dir;
};

TEST_F(CommentTest, NewCommentsAreEmptyAndBelongToNoFile)
{
    Comment32 comments;
    EXPECT_EQ(comments.Status(), 0);
    EXPECT_STREQ(comments.GetBankComment(), "");
    for (int ix = 0; ix < 32; ++ix)
        EXPECT_STREQ(comments.GetElemComment(ix), "");
    EXPECT_EQ(comments.SaveComment(), -1);
    ASSERT_EQ(TheHeadlessBackend().boxes().size(), 1u);
    EXPECT_EQ(TheHeadlessBackend().boxes()[0].text, "Cannot save comments (cannot open file for writing)");
}

TEST_F(CommentTest, LoadsTheRecordAfterTheBankWhateverItsTag)
{
    dir.write("bank.vce", std::string(BANK, 'v') + Record("OTHERTAG", "Gig set", 31, "Last one"));
    Comment32 comments(dir.file("bank.vce").c_str(), BANK);
    EXPECT_EQ(comments.Status(), 0);
    EXPECT_STREQ(comments.GetBankComment(), "Gig set");
    EXPECT_STREQ(comments.GetElemComment(31), "Last one");
    EXPECT_STREQ(comments.GetElemComment(0), "");
}

TEST_F(CommentTest, LoadingAFileWithoutAWholeRecord)
{
    const struct {
        const char* label;
        std::string bytes;
        bool exists;
        int status;
    } cases[] = {
        {"bank data only", std::string(BANK, 'v'), true, 0},
        {"record cut short", std::string(BANK, 'v') + Record("CMT_FORM", "Cut", 0, "").substr(0, 100), true, 0},
        {"no such file", "", false, -1},
    };
    for (const auto& c : cases) {
        if (c.exists)
            dir.write("bank.vce", c.bytes);
        else
            std::filesystem::remove(dir.file("bank.vce"));
        Comment32 comments("bank.vce", BANK);
        EXPECT_EQ(comments.Status(), c.status) << c.label;
        EXPECT_STREQ(comments.GetBankComment(), "") << c.label;
    }
}

TEST_F(CommentTest, TextsKeepTheir79FirstCharactersAndNoMore)
{
    Comment32 comments;
    const std::string long_text(80, 'x');
    comments.PutBankComment(long_text.c_str());
    comments.PutElemComment(7, (std::string(79, 'y') + "overflow").c_str());
    EXPECT_EQ(std::string(comments.GetBankComment()), std::string(79, 'x'));
    EXPECT_EQ(std::string(comments.GetElemComment(7)), std::string(79, 'y'));
    EXPECT_STREQ(comments.GetElemComment(8), "");   // the neighbour is untouched
    comments.PutElemComment(7, "short");
    EXPECT_STREQ(comments.GetElemComment(7), "short");
    comments.PutElemComment(32, "outside");   // no entry 32: nothing is stored anywhere
    EXPECT_STREQ(comments.GetElemComment(32), "");
    EXPECT_STREQ(comments.GetBankComment(), std::string(79, 'x').c_str());
}

TEST_F(CommentTest, SavingWritesTheTaggedRecordAfterTheBankAndKeepsTheBank)
{
    const std::string bank(BANK, 'v');
    dir.write("bank.vce", bank + Record("OLD_TAG!", "Old", 0, "old entry"));
    Comment32 comments("bank.vce", BANK);
    comments.PutBankComment("New");
    EXPECT_EQ(comments.SaveComment(), 0);
    EXPECT_EQ(dir.read("bank.vce"), bank + Record("CMT_FORM", "New", 0, "old entry"));
    EXPECT_TRUE(TheHeadlessBackend().boxes().empty());
}

TEST_F(CommentTest, SavingToABankFileWithDataOnlyMakesItWhole)
{
    dir.write("plain.syx", std::string(BANK, 'v'));
    Comment32 comments("plain.syx", BANK);
    comments.PutElemComment(3, "fourth");
    EXPECT_EQ(comments.SaveComment(), 0);
    EXPECT_EQ(dir.read("plain.syx"), std::string(BANK, 'v') + Record("CMT_FORM", "", 3, "fourth"));
}

TEST_F(CommentTest, SavingToAFileThatDoesNotExistFailsAndCreatesNothing)
{
    Comment32 comments;
    comments.SetFileName("gone.vce", BANK);
    EXPECT_EQ(comments.SaveComment(), -1);
    EXPECT_FALSE(std::filesystem::exists(dir.file("gone.vce")));
    ASSERT_EQ(TheHeadlessBackend().boxes().size(), 1u);
    EXPECT_EQ(TheHeadlessBackend().boxes()[0].caption, "Error Situation");
    EXPECT_EQ(TheHeadlessBackend().boxes()[0].text, "Cannot save comments (cannot open file for writing)");
}

}  // namespace
