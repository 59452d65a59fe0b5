// Tests of the voice editor's inventions through its pages: Randomize, Mutate, Morph and Breed, what each sends, and each as one step to undo.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <iterator>
#include <algorithm>
#include <string>
#include <vector>

#include "dialog_keys.h"
#include "tx81zbkv.h"
#include "voice_fixture.h"
#include "voice_inventions.h"

namespace {

// Mutate's, Morph's and Breed's controls.
constexpr int MUTATE_AMOUNT = 601, KEEP_ALGORITHM = 603, MUTATE = 608;
constexpr int MORPH_B = 602, MORPH_SLIDER = 603;
constexpr int BREED_CROSS = 602, BREED_KEEP = 605, BREED_BACK = 606, FIRST_CHILD = 611, GENERATION = 620,
              HEARD = 621;

VoiceRecords Initial() { return VoiceRecords{INITIAL_VCED, INITIAL_ACED}; }

VoiceRecords OnTheInstrument()
{
    const auto& state = TheMachine().simulator().state();
    VoiceRecords voice;
    std::memcpy(&voice.vced, state.vced.data(), sizeof voice.vced);
    std::memcpy(&voice.aced, state.aced.data(), sizeof voice.aced);
    return voice;
}

std::string Text(int id)
{
    char text[160] = "";
    GetDlgItemText(GetActiveWindow(), id, text, sizeof text);
    return text;
}

std::string Title()
{
    char title[200] = "";
    GetWindowText(GetActiveWindow(), title, sizeof title);
    return title;
}

std::string NameOf(const VoiceRecords& voice) { return std::string(voice.vced.voicename, 10); }

// The wire's parameter changes a list of changes makes, on device 0.
std::vector<std::string> AsMessages(const std::vector<ParameterChange>& changes)
{
    std::vector<std::string> messages;
    for (const ParameterChange& change : changes) {
        char message[32];
        std::snprintf(message, sizeof message, "F0 43 10 %02X %02X %02X F7", change.group, change.number & 0x7F,
                      change.value & 0x7F);
        messages.push_back(message);
    }
    return messages;
}

bool IsDump(const std::string& message) { return message.substr(0, 8) == "F0 43 00"; }

void CtrlZ() { UserDialogKey(GetActiveWindow(), 'Z', FCONTROL, KeyMotion::Press, false); }

class InventionTest : public VoiceTest {
protected:
    void SetUp() override
    {
        VoiceTest::SetUp();
        WriteProfileString("Wexo", "RandomSeed", "4711");
    }
};

TEST_F(InventionTest, RandomizeSendsAHeardVoiceThePagesShowAndUndoPutsTheVoiceBack)
{
    openVoiceEditor();
    std::vector<std::string> sent, undone;
    VoiceRecords random{}, shown{}, afterUndo{};
    std::string title;
    then([] {
        forgetWire();
        UserMenu(active(), CMD_RANDOMIZE);
    });
    then([&] {
        sent = wire();
        random = OnTheInstrument();
        shown = ShownVoice();
        title = Title();
        CtrlZ();
    });
    then([&] {
        undone = wire();
        afterUndo = OnTheInstrument();
    });
    runProgram();
    std::vector<std::string> dumps;
    std::copy_if(sent.begin(), sent.end(), std::back_inserter(dumps), IsDump);
    ASSERT_EQ(dumps.size(), 2u) << "as a voice dump (the page's refresh sends the EG shifts too)";
    EXPECT_EQ(dumps[0].substr(0, 11), "F0 43 00 7E") << "the additional part first";
    EXPECT_EQ(dumps[1].substr(0, 11), "F0 43 00 03");
    EXPECT_TRUE(random == shown) << "the pages show what the instrument plays";
    EXPECT_TRUE(IsAudible(random));
    EXPECT_NE(title.find("[RANDOMIZED]"), std::string::npos) << title;
    EXPECT_EQ(std::count_if(undone.begin(), undone.end(), IsDump), 2) << "undo sends the voice before as a dump";
    EXPECT_TRUE(afterUndo == Initial());
}

TEST_F(InventionTest, RandomSeedRepeatsARandomVoiceAndTheClockDoesNot)
{
    std::vector<VoiceRecords> voices;
    for (const char* seed : {"4711", "4711", "", ""}) {
        SetUp();
        WriteProfileString("Wexo", "RandomSeed", seed);
        openVoiceEditor();
        then([] { UserMenu(active(), CMD_RANDOMIZE); });
        then([&] { voices.push_back(OnTheInstrument()); });
        runProgram();
        TearDown();
    }
    ASSERT_EQ(voices.size(), 4u);
    EXPECT_TRUE(voices[0] == voices[1]);
    EXPECT_FALSE(voices[2] == voices[3]);
}

TEST_F(InventionTest, PageTwosEditMenuHasTheInventionsToo)
{
    openVoiceEditor();
    then([] { UserClick(item(222)); });   // Page 2
    std::string name;
    bool menus = false;
    then([&] {
        menus = UserMenu(active(), CMD_MUTATE);
    });
    then([] { UserClick(item(MUTATE)); });
    then([] { UserKey(active(), VK_ESCAPE); });
    then([] { UserMenu(active(), CMD_RANDOMIZE); });
    then([&] { name = NameOf(OnTheInstrument()); });
    runProgram();
    EXPECT_TRUE(menus);
    EXPECT_EQ(name, "RANDOMIZED");
}

TEST_F(InventionTest, EachMutateIsAChildSentAndOneStepKeepingWhatIsKept)
{
    openVoiceEditor();
    std::vector<VoiceRecords> children;
    std::vector<std::size_t> dumps;
    VoiceRecords afterOneUndo{}, afterTwoUndos{};
    then([] { UserMenu(active(), CMD_MUTATE); });
    then([] { UserScroll(item(MUTATE_AMOUNT), SB_THUMBPOSITION, 70); });
    then([] { UserScroll(item(MUTATE_AMOUNT), SB_ENDSCROLL, 0); });
    then([] { UserClick(item(KEEP_ALGORITHM)); });
    for (int k = 0; k < 2; ++k) {
        then([] {
            forgetWire();
            UserClick(item(MUTATE));
        });
        then([&] {
            const std::vector<std::string> sent = wire();
            dumps.push_back(static_cast<std::size_t>(std::count_if(sent.begin(), sent.end(), IsDump)));
            children.push_back(OnTheInstrument());
        });
    }
    then(CtrlZ);   // in the dialog itself
    then([&] {
        afterOneUndo = OnTheInstrument();
        CtrlZ();
    });
    then([&] { afterTwoUndos = OnTheInstrument(); });
    runProgram();
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(dumps, (std::vector<std::size_t>{2, 2}));
    EXPECT_FALSE(children[0] == Initial());
    EXPECT_FALSE(children[1] == children[0]) << "each press a child of the voice as it is then";
    for (const VoiceRecords& child : children) {
        EXPECT_EQ(child.vced.alg, INITIAL_VCED.alg) << "the algorithm is kept";
        EXPECT_EQ(NameOf(child), "DEFAULTORG");
    }
    EXPECT_TRUE(afterOneUndo == children[0]);
    EXPECT_TRUE(afterTwoUndos == Initial());
}

class MorphTest : public InventionTest {
protected:
    void SetUp() override
    {
        InventionTest::SetUp();
        InventionRandom random(8);
        b = RandomVoice(Initial(), random);
        std::memcpy(b.vced.voicename, "VOICE B   ", 10);
        b.vced.trps = 30;
        voice_librarian::vmem_bnk = VMEM_BANK{};
        VbAb2Vmem(0, &voice_librarian::vmem_bnk, &b.vced, &b.aced);
        // What survives a bank slot: the voice as the bank gives it back.
        Vmem2VbAb(0, &b.vced, &b.aced, &voice_librarian::vmem_bnk);
    }

    void TearDown() override
    {
        voice_librarian::vmem_bnk = VMEM_BANK{};
        InventionTest::TearDown();
    }

    static void morphTo(int percent)
    {
        then([percent] { UserScroll(item(MORPH_SLIDER), SB_THUMBTRACK, percent); });
        then([] { UserScroll(item(MORPH_SLIDER), SB_ENDSCROLL, 0); });
    }

    VoiceRecords b{};
};

TEST_F(MorphTest, AtAHundredTheInstrumentHoldsBAtZeroAAndOnlyWhatChangedIsSent)
{
    openVoiceEditor();
    std::vector<std::string> toB, toA, again;
    VoiceRecords atB{}, atA{};
    std::string lineB;
    then([] { UserMenu(active(), CMD_MORPH); });
    then([&] {
        UserSelect(item(MORPH_B), 1, false);   // after the voice compared with: the bank's first
    });
    then([&] {
        lineB = Text(MORPH_B);
        forgetWire();
    });
    morphTo(100);
    then([&] {
        toB = wire();
        atB = OnTheInstrument();
    });
    morphTo(100);
    then([&] { again = wire(); });
    morphTo(0);
    then([&] {
        toA = wire();
        atA = OnTheInstrument();
        UserClick(item(IDCANCEL));
    });
    runProgram();
    EXPECT_EQ(lineB, " 1: VOICE B   ");
    EXPECT_EQ(toB, AsMessages(VoiceChanges(Initial(), b)));
    EXPECT_TRUE(atB == b);
    EXPECT_TRUE(again.empty()) << "nothing changed, nothing sent";
    EXPECT_EQ(toA, AsMessages(VoiceChanges(b, Initial())));
    EXPECT_TRUE(atA == Initial());
}

TEST_F(MorphTest, OkKeepsTheMorphAsOneStepAndCancelSendsABack)
{
    openVoiceEditor();
    VoiceRecords kept{}, undone{}, cancelled{};
    std::string keptTitle;
    std::vector<std::string> cancelSent;
    bool undoLeft = true;
    then([] { UserMenu(active(), CMD_MORPH); });
    then([] { UserSelect(item(MORPH_B), 1, false); });
    morphTo(60);
    then([] { UserClick(item(IDOK)); });
    then([&] {
        kept = ShownVoice();
        keptTitle = Title();
        CtrlZ();
    });
    then([&] {
        undone = OnTheInstrument();
        UserMenu(active(), CMD_MORPH);
    });
    then([] { UserSelect(item(MORPH_B), 1, false); });
    morphTo(30);
    then([] {
        forgetWire();
        UserClick(item(IDCANCEL));
    });
    then([&] {
        cancelSent = wire();
        cancelled = OnTheInstrument();
        undoLeft = UserMenu(active(), 640);   // grayed once the morph's step was undone
    });
    runProgram();
    EXPECT_TRUE(kept == MorphVoice(Initial(), b, 60));
    EXPECT_NE(keptTitle.find("[VOICE B   ]"), std::string::npos) << "past the middle the name is B's: " << keptTitle;
    EXPECT_TRUE(undone == Initial());
    ASSERT_EQ(cancelSent.size(), 2u);
    EXPECT_TRUE(IsDump(cancelSent[0]) && IsDump(cancelSent[1])) << "A goes back as a dump";
    EXPECT_TRUE(cancelled == Initial());
    EXPECT_FALSE(undoLeft) << "Cancel made no step";
}

TEST_F(InventionTest, BreedHearsAChildKeepsItGoesBackAndOkTakesTheChildHeard)
{
    openVoiceEditor();
    std::vector<std::string> generations, heardLines;
    VoiceRecords heardSecond{}, heardLast{}, taken{}, takenOnTheInstrument{}, undone{};
    bool backEnabledAtFirst = true, keepEnabledAtFirst = true;
    then([] { UserMenu(active(), CMD_BREED); });
    then([&] {
        generations.push_back(Text(GENERATION));
        backEnabledAtFirst = IsWindowEnabled(item(BREED_BACK));
        keepEnabledAtFirst = IsWindowEnabled(item(BREED_KEEP));
        UserClick(item(FIRST_CHILD + 1));
    });
    then([&] {
        heardLines.push_back(Text(HEARD));
        UserClick(item(BREED_KEEP));
    });
    then([&] {
        generations.push_back(Text(GENERATION));
        UserClick(item(FIRST_CHILD + 4));
    });
    then([&] {
        heardSecond = OnTheInstrument();
        UserClick(item(BREED_BACK));
    });
    then([&] {
        generations.push_back(Text(GENERATION));
        heardLines.push_back(Text(HEARD));
        UserClick(item(FIRST_CHILD + 6));
    });
    then([&] {
        heardLast = OnTheInstrument();
        UserClick(item(IDOK));
    });
    then([&] {
        taken = ShownVoice();
        takenOnTheInstrument = OnTheInstrument();
        CtrlZ();
    });
    then([&] { undone = OnTheInstrument(); });
    runProgram();
    EXPECT_FALSE(backEnabledAtFirst);
    EXPECT_FALSE(keepEnabledAtFirst) << "nothing heard yet to keep";
    EXPECT_EQ(generations, (std::vector<std::string>{"Generation 1", "Generation 2", "Generation 1"}));
    EXPECT_EQ(heardLines, (std::vector<std::string>{"Heard: child 2", "Click a child to hear it"}));
    EXPECT_TRUE(IsAudible(heardSecond));
    EXPECT_FALSE(heardSecond == Initial());
    EXPECT_TRUE(taken == heardLast) << "OK took the child heard last";
    EXPECT_TRUE(takenOnTheInstrument == heardLast);
    EXPECT_TRUE(undone == Initial()) << "one step back to the voice before";
}

TEST_F(InventionTest, BreedCrossesTheTwoChildrenHeardLastAndCancelSendsTheVoiceBack)
{
    openVoiceEditor();
    std::string parents, generation;
    VoiceRecords afterCancel{};
    std::vector<std::string> cancelSent;
    then([] { UserMenu(active(), CMD_BREED); });
    then([] { UserClick(item(BREED_CROSS)); });
    then([] { UserClick(item(FIRST_CHILD)); });
    then([] { UserClick(item(FIRST_CHILD + 3)); });
    then([&] {
        parents = Text(HEARD);
        UserClick(item(BREED_KEEP));
    });
    then([&] {
        generation = Text(GENERATION);
        forgetWire();
        UserClick(item(IDCANCEL));
    });
    then([&] {
        cancelSent = wire();
        afterCancel = OnTheInstrument();
    });
    runProgram();
    EXPECT_EQ(parents, "Parents: 1 and 4");
    EXPECT_EQ(generation, "Generation 2");
    EXPECT_EQ(cancelSent.size(), 2u);
    EXPECT_TRUE(afterCancel == Initial());
}

} // namespace
