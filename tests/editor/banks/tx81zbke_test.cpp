// Tests of the default effect bank and the effect librarian.
#include "tx81zbke.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "librarian_fixture.h"
#include "record_bytes.h"

namespace {

TEST(EffectBank, InitEff_WritesTheDefaultEffectIntoEveryByteOfEverySlot)
{
    // ef1t 0, ef1p 24, ef1f 3, ef1l 50, ef2s 0, ef2d 0, ef2r 20; twelve chords
    // 24 31 36 40; the name "Effect:01" and a zero byte.
    std::string first = "00 18 03 32 00 00 14";
    for (int key = 0; key < 12; ++key)
        first += " 18 1f 24 28";
    first += " 45 66 66 65 63 74 3a 30 31 00";

    EFFBNK bank[NUMEFFECTS + 1];
    std::memset(bank, 0xFF, sizeof bank);
    init_eff(bank);

    EXPECT_EQ(Hex(BytesOf(bank[0])), first);
    for (int i = 0; i < NUMEFFECTS; ++i) {
        SCOPED_TRACE(i);
        char name[32];
        std::snprintf(name, sizeof name, "Effect:%02d", i + 1);
        EXPECT_EQ(std::string(bank[i].EffName, sizeof bank[i].EffName), std::string(name, 10));
        EXPECT_EQ(bank[i].EffName[9], '\0');
        EXPECT_EQ(std::memcmp(&bank[i].eff, &bank[0].eff, sizeof(EFFBD)), 0);
    }
    EXPECT_EQ(BytesOf(bank[NUMEFFECTS]), Bytes(sizeof(EFFBNK), 0xFF)) << "wrote past the last slot";
}

TEST(EffectBank, InitEff_NamesTheTenthAndLastSlots)
{
    EFFBNK bank[NUMEFFECTS];
    init_eff(bank);
    EXPECT_STREQ(bank[9].EffName, "Effect:10");
    EXPECT_STREQ(bank[31].EffName, "Effect:32");
}

constexpr int LIST = 101, BANK_COMMENT = 102, ENTRY_COMMENT = 103;
constexpr std::size_t BANK_BYTES = 2080, COMMENT_BYTES = 2648;

using Lines = std::vector<std::string>;

std::string BankBytes() { return std::string(reinterpret_cast<const char*>(effect_librarian::eff_bnk), BANK_BYTES); }

class EffectLibrarianTest : public LibrarianTest {
protected:
    void SetUp() override
    {
        LibrarianTest::SetUp();
        ResetEffectLibrarian();
    }
    void TearDown() override
    {
        ResetEffectLibrarian();
        LibrarianTest::TearDown();
    }

    static int Run(const std::function<int(HWND)>& operation)
    {
        int result = 0;
        InsideEditor([&](HWND hDlg) { result = operation(hDlg); });
        return result;
    }
    int create() { return Run([this](HWND h) { return CreateBankFile(h, &record); }); }
    int open() { return Run([this](HWND h) { return ReadBankFile(h, &record); }); }
    int edit() { return Run([this](HWND h) { return ReadEffFromBankFile(h, &record); }); }
    void save() { Run([this](HWND h) { WriteBankFile(h, &record); return 0; }); }

    EFFBD record{};
};

// Slot 3 of a bank of default effects, named and set on its own.
EFFBD SlapEcho()
{
    EFFBD e = DEFAULT_EFFBD;
    e.ef1t = 12;
    e.ef1f = 6;
    e.chord_key[7] = EFF_CHORD{{24, 28, 31, 36}};
    return e;
}

}  // namespace

TEST_F(EffectLibrarianTest, NewBankAsksFirstThenListsTheDefaultEffectsWithTheFirstChosen)
{
    using namespace effect_librarian;
    TheHeadlessBackend().queueAnswer(IDCANCEL);
    EXPECT_EQ(create(), 2);
    EXPECT_EQ(BankBytes(), std::string(BANK_BYTES, '\0')) << "cancelled: nothing changed";
    EXPECT_EQ(cmt, nullptr);

    TheHeadlessBackend().queueAnswer(IDOK);
    Lines listed;
    LONG chosen = -2;
    std::string listLabel, commentLabel;
    then([&] {
        listed = lines(LIST);
        chosen = SendDlgItemMessage(active(), LIST, LB_GETCURSEL, 0, 0);
        listLabel = text(600);
        commentLabel = text(601);
    });
    click(IDOK);
    EXPECT_EQ(create(), 1);
    ASSERT_EQ(listed.size(), 32u);
    EXPECT_EQ(listed[0], " 1: Effect:01 ");
    EXPECT_EQ(listed[9], "10: Effect:10 ");
    EXPECT_EQ(listed[31], "32: Effect:32 ");
    EXPECT_EQ(chosen, 0);
    EXPECT_EQ(listLabel, "&Effects:");
    EXPECT_EQ(commentLabel, "Effect &comment:");
    EXPECT_TRUE(SameBytes(record, DEFAULT_EFFBD));
    EXPECT_STREQ(MyFileName, "");
    ASSERT_NE(cmt, nullptr);
    ASSERT_EQ(TheHeadlessBackend().boxes().size(), 2u);
    const RecordedBox& box = TheHeadlessBackend().boxes()[1];
    EXPECT_EQ(box.caption, "REMOVE (=CLEAR) ALL EFFECTS FROM BANK?");
    EXPECT_EQ(box.text, "Are You Sure?");
    EXPECT_EQ(box.style, MB_OKCANCEL | MB_ICONSTOP);
}

TEST_F(EffectLibrarianTest, AFileOfTheBankAloneOpensWithoutCommentsAndSaveBankAddsThem)
{
    using namespace effect_librarian;
    EFFBNK bank[NUMEFFECTS];
    init_eff(bank);
    bank[3].eff = SlapEcho();
    std::memcpy(bank[3].EffName, "Slap Echo ", 10);   // a name of all ten characters, no zero byte
    dir.write("live.eff", std::string(reinterpret_cast<const char*>(bank), sizeof bank));

    std::string pattern;
    then([&] { pattern = text(FILE_DLG_NAME); });
    type(FILE_DLG_NAME, "live.eff");
    click(IDOK);
    std::string bankComment = "?";
    Lines listed;
    then([&] {
        bankComment = text(BANK_COMMENT);
        listed = lines(LIST);
    });
    pick(LIST, 3);
    type(BANK_COMMENT, "Saturday");
    type(ENTRY_COMMENT, "short slap");
    click(IDOK);
    ASSERT_EQ(open(), 1);
    EXPECT_EQ(pattern, "*.EFF");
    EXPECT_EQ(bankComment, "");
    EXPECT_EQ(listed[3], " 4: Slap Echo ");
    EXPECT_EQ(curr_eff, 3);
    EXPECT_TRUE(SameBytes(record, SlapEcho()));
    EXPECT_EQ(MyFileName, (std::filesystem::canonical(dir.path()) / "live.eff").string());

    record.ef2r = 77;
    save();
    const std::string file = dir.read("live.eff");
    ASSERT_EQ(file.size(), BANK_BYTES + COMMENT_BYTES);
    EXPECT_EQ(file.substr(0, BANK_BYTES), BankBytes());
    EXPECT_EQ(static_cast<int>(file[65 * 3 + 6]), 77) << "the effect stored in its slot";
    EXPECT_EQ(file.substr(65 * 3 + 55, 10), "Slap Echo ") << "the slot keeps its name";
    EXPECT_EQ(file.substr(BANK_BYTES, 8), "CMT_FORM");
    EXPECT_STREQ(file.substr(BANK_BYTES + 8, 80).c_str(), "Saturday");
    EXPECT_STREQ(file.substr(BANK_BYTES + 88 + 80 * 3, 80).c_str(), "short slap");
    EXPECT_TRUE(texts().empty());
}

TEST_F(EffectLibrarianTest, AStoredEffectComesBackFromItsEntry)
{
    using namespace effect_librarian;
    init_eff(eff_bnk);
    curr_eff = 5;
    record = SlapEcho();
    Run([this](HWND h) { WriteEffToBankFile(h, &record); return 0; });
    EXPECT_STREQ(eff_bnk[5].EffName, "Effect:06");

    record = DEFAULT_EFFBD;
    pick(LIST, 0);
    pick(LIST, 5);
    click(IDOK);
    EXPECT_EQ(edit(), 1);
    EXPECT_TRUE(SameBytes(record, SlapEcho()));
}

TEST_F(EffectLibrarianTest, AFailedCloseShowsOneMessageWritesNothingAndKeepsTheComments)
{
    using namespace effect_librarian;
    init_eff(eff_bnk);
    AllocComment();
    cmt->PutElemComment(4, "still here");
    CloseEffBankFile();
    EXPECT_EQ(texts(), (Lines{"Cannot write to bank file "}));
    ASSERT_NE(cmt, nullptr);
    EXPECT_STREQ(cmt->GetElemComment(4), "still here");
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename(), "win.ini") << "nothing written";
}

TEST_F(EffectLibrarianTest, CloseBankWritesTheBankAndItsCommentsAndReleasesThem)
{
    using namespace effect_librarian;
    init_eff(eff_bnk);
    std::strcpy(MyFileName, "set.eff");
    AllocComment();
    cmt->PutBankComment("the set");
    CloseEffBankFile();
    const std::string file = dir.read("set.eff");
    ASSERT_EQ(file.size(), BANK_BYTES + COMMENT_BYTES);
    EXPECT_EQ(file.substr(0, BANK_BYTES), BankBytes());
    EXPECT_STREQ(file.substr(BANK_BYTES + 8, 80).c_str(), "the set");
    EXPECT_EQ(cmt, nullptr);
    EXPECT_TRUE(texts().empty());
}
