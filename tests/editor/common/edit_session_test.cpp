// Tests of undo, redo and compare in the editors: what each kind of change sends back, names, Receive, pages closed, the reference.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "dialog_keys.h"
#include "edit_session.h"
#include "perf_fixture.h"
#include "setup_fixture.h"
#include "tx81zpe2.h"
#include "tx81zsys.h"
#include "tx81zvp2.h"
#include "voice_fixture.h"

namespace {

constexpr BYTE CTRL = FCONTROL;

// A key as the musician presses it in the innermost dialog (and lets go of it).
void Key(WORD key, BYTE modifiers = 0)
{
    UserDialogKey(GetActiveWindow(), key, modifiers, KeyMotion::Press, FocusTakesTyping());
    UserDialogKey(GetActiveWindow(), key, modifiers, KeyMotion::Release, FocusTakesTyping());
}

void Undo() { Key('Z', CTRL); }
void Redo() { Key('Y', CTRL); }

std::string Title()
{
    char title[200] = "";
    GetWindowText(GetActiveWindow(), title, sizeof title);
    return title;
}

int Position(int id) { return GetScrollPos(GetDlgItem(GetActiveWindow(), id), SB_CTL); }
int Line(int id) { return static_cast<int>(SendDlgItemMessage(GetActiveWindow(), id, CB_GETCURSEL, 0, 0)); }
int Checked(int id) { return static_cast<int>(IsDlgButtonChecked(GetActiveWindow(), id)); }

// A choice in a drop-down list, as a user makes it: open, pick, close.
void Choose(int id, int line)
{
    const HWND box = GetDlgItem(GetActiveWindow(), id);
    UserDropDown(box, true);
    UserSelect(box, line, false);
    UserDropDown(box, false);
}

class VoiceHistoryTest : public VoiceTest {
protected:
    void SetUp() override
    {
        VoiceTest::SetUp();
        std::filesystem::remove(home.path() / "VCED.DMP");
        std::filesystem::remove(home.path() / "ACED.DMP");
    }

    // The voice page's record in the simulator: byte n of its edit voice.
    static int SynthVoice(int n) { return TheMachine().simulator().state().vced[static_cast<std::size_t>(n)]; }
};

struct ChangeCase {
    const char* what;
    std::vector<std::function<void()>> change;   // user actions, one per wait
    std::function<int()> shown;                  // what the control shows
    int before, after;                           // ... before and after the change
    std::vector<std::string> undone, redone;     // what undo and redo send
};

TEST_F(VoiceHistoryTest, UndoAndRedoSendTheValueBeforeAndAfterEachKindOfChange)
{
    const std::vector<ChangeCase> cases = {
        {"an attack rate dragged",
         {[] { UserScroll(item(108), SB_THUMBTRACK, 5); }, [] { UserScroll(item(108), SB_THUMBTRACK, 8); },
          [] { UserScroll(item(108), SB_THUMBPOSITION, 8); }, [] { UserScroll(item(108), SB_ENDSCROLL, 0); }},
         [] { return Position(108); }, 0, 8, {"F0 43 10 12 27 1F F7"}, {"F0 43 10 12 27 17 F7"}},
        {"three arrow presses on the attack rate",
         {[] { UserScroll(item(108), SB_LINEDOWN, 0); }, [] { UserScroll(item(108), SB_ENDSCROLL, 0); },
          [] { UserScroll(item(108), SB_LINEDOWN, 0); }, [] { UserScroll(item(108), SB_ENDSCROLL, 0); },
          [] { UserScroll(item(108), SB_LINEDOWN, 0); }, [] { UserScroll(item(108), SB_ENDSCROLL, 0); }},
         [] { return Position(108); }, 0, 3, {"F0 43 10 12 27 1F F7"}, {"F0 43 10 12 27 1C F7"}},
        {"the algorithm chosen", {[] { Choose(194, 4); }}, [] { return Line(194); }, 7, 4, {"F0 43 10 12 34 07 F7"},
         {"F0 43 10 12 34 04 F7"}},
        {"mono switched on", {[] { UserClick(item(195)); }}, [] { return Checked(195); }, 0, 1,
         {"F0 43 10 12 3F 00 F7"}, {"F0 43 10 12 3F 01 F7"}},
        {"OP2's EG shift to 24dB", {[] { UserClick(item(138)); }}, [] { return Checked(138); }, 0, 1,
         {"F0 43 10 13 09 00 F7"}, {"F0 43 10 13 09 02 F7"}},
        {"OP1 switched off", {[] { UserClick(item(118)); }}, [] { return Checked(118); }, 1, 0,
         {"F0 43 10 12 5D 0F F7"}, {"F0 43 10 12 5D 07 F7"}},
        {"OP3's frequency dragged, its display following",
         {[] { UserScroll(item(147), SB_THUMBTRACK, 60); }, [] { UserScroll(item(147), SB_ENDSCROLL, 0); }},
         [] { return Position(147); }, 55, 60, {"F0 43 10 12 25 08 F7"}, {"F0 43 10 12 25 03 F7"}},
    };
    for (const ChangeCase& test : cases) {
        SetUp();
        openVoiceEditor();
        int before = -1, after = -1, undone = -1, redone = -1;
        std::vector<std::string> undoSent, redoSent;
        then([&] { before = test.shown(); });
        for (const auto& action : test.change)
            then(action);
        then([&] {
            after = test.shown();
            forgetWire();
            Undo();
        });
        then([&] {
            undoSent = wire();
            undone = test.shown();
            Redo();
        });
        then([&] {
            redoSent = wire();
            redone = test.shown();
        });
        runProgram();
        EXPECT_EQ(before, test.before) << test.what;
        EXPECT_EQ(after, test.after) << test.what;
        EXPECT_EQ(undone, test.before) << test.what;
        EXPECT_EQ(redone, test.after) << test.what;
        EXPECT_EQ(undoSent, test.undone) << test.what;
        EXPECT_EQ(redoSent, test.redone) << test.what;
        TearDown();
    }
}

TEST_F(VoiceHistoryTest, TheMenuAndCtrlShiftZDoAsTheKeysDoAndUndoIsGrayedWithNothingToUndo)
{
    openVoiceEditor();
    bool undoAtOpening = true, redoBeforeUndo = true;
    std::vector<std::string> sent;
    then([&] {
        undoAtOpening = UserMenu(active(), CMD_UNDO);
        UserScroll(item(117), SB_LINEDOWN, 0);   // OP1 output 90 -> 89
    });
    then([] { UserScroll(item(117), SB_ENDSCROLL, 0); });
    then([&] {
        redoBeforeUndo = UserMenu(active(), CMD_REDO);
        forgetWire();
        EXPECT_TRUE(UserMenu(active(), CMD_UNDO));
    });
    then([] { Key('Z', CTRL | FSHIFT); });
    then([&] { sent = wire(); });
    runProgram();
    EXPECT_FALSE(undoAtOpening);
    EXPECT_FALSE(redoBeforeUndo);
    EXPECT_EQ(sent, (std::vector<std::string>{"F0 43 10 12 31 5A F7", "F0 43 10 12 31 59 F7"}));
}

// The ten parameter changes of a voice name.
std::vector<std::string> NameSent(const char* name)
{
    std::vector<std::string> sent;
    for (int k = 0; k < 10; ++k) {
        char text[32];
        std::snprintf(text, sizeof text, "F0 43 10 12 %02X %02X F7", 77 + k, static_cast<unsigned char>(name[k]));
        sent.push_back(text);
    }
    return sent;
}

TEST_F(VoiceHistoryTest, ANameIsUndoneOneVisitOfItsFieldAtATime)
{
    openVoiceEditor();
    then([] { UserClick(item(222)); });   // PAGE 2
    then([] { UserFocus(item(193)); });
    then([] { UserType(item(193), "A"); });
    then([] { UserType(item(193), "AB"); });
    then([] { UserFocus(active()); });
    typeInto(193, "ABC");
    std::vector<std::string> first, second;
    std::string title;
    then([] {
        forgetWire();
        Undo();
    });
    then([&] {
        first = wire();
        Undo();
    });
    then([&] {
        second = wire();
        title = Title();
    });
    runProgram();
    EXPECT_EQ(first, NameSent("AB        "));
    EXPECT_EQ(second, NameSent("DEFAULTORG"));
    EXPECT_EQ(title, "TX81Z - Voice Editor   [DEFAULTORG]   Page 2 of 2 ");
    EXPECT_EQ(std::string(vb.voicename, 10), "DEFAULTORG");
}

TEST_F(VoiceHistoryTest, UndoingAReceivePutsTheVoiceBeforeItBackOnThePageAndTheSynth)
{
    openVoiceEditor();
    int received = -1, undone = -1, redone = -1, synthAfterUndo = -1, synthAfterRedo = -1;
    std::vector<std::string> undoSent;
    then([] {
        TheMachine().simulator().state().vced[39] = 10;   // OP1's attack rate on the instrument
        UserMenu(active(), 512);
    });
    then([&] {
        received = Position(108);
        forgetWire();
        Undo();
    });
    then([&] {
        undoSent = wire();
        undone = Position(108);
        synthAfterUndo = SynthVoice(39);
        Redo();
    });
    then([&] {
        redone = Position(108);
        synthAfterRedo = SynthVoice(39);
    });
    runProgram();
    EXPECT_EQ(received, 21);
    EXPECT_EQ(undone, 0);
    EXPECT_EQ(redone, 21);
    EXPECT_EQ(synthAfterUndo, 31);
    EXPECT_EQ(synthAfterRedo, 10);
    ASSERT_GE(undoSent.size(), 2u);
    EXPECT_EQ(undoSent[undoSent.size() - 2].substr(0, 11), "F0 43 00 7E") << "the whole voice, as a dump";
    EXPECT_EQ(undoSent.back().substr(0, 11), "F0 43 00 03");
}

TEST_F(VoiceHistoryTest, AChangeOfPageTwoIsUndoneOnPageOneIntoTheVoice)
{
    openVoiceEditor();
    then([] { UserClick(item(222)); });
    then([] { UserScroll(item(204), SB_THUMBPOSITION, 70); });   // LFO speed 36 -> 70
    then([] { UserScroll(item(204), SB_ENDSCROLL, 0); });
    then([] { UserClick(item(222)); });   // back to page 1
    std::vector<std::string> sent;
    int reopened = -1;
    then([] {
        forgetWire();
        Undo();
    });
    then([&] {
        sent = wire();
        UserClick(item(222));
    });
    then([&] { reopened = Position(204); });
    runProgram();
    EXPECT_EQ(sent, std::vector<std::string>{"F0 43 10 12 36 24 F7"});
    EXPECT_EQ(reopened, 36);
    EXPECT_EQ(vb.lfs, 36);
}

TEST_F(VoiceHistoryTest, AReceiveUndoneOnPageTwoShowsTheVoiceOnBothPages)
{
    openVoiceEditor();
    int pageTwo = -1, pageOne = -1;
    then([] {
        TheMachine().simulator().state().vced[54] = 80;   // the LFO speed on the instrument
        TheMachine().simulator().state().vced[39] = 10;
        UserMenu(active(), 512);
    });
    then([] { UserClick(item(222)); });
    then([] { Undo(); });
    then([&] {
        pageTwo = Position(204);
        UserClick(item(222));
    });
    then([&] { pageOne = Position(108); });
    runProgram();
    EXPECT_EQ(pageTwo, 36);
    EXPECT_EQ(pageOne, 0);
    EXPECT_EQ(vb.lfs, 36) << "page 2 closing keeps what it showed";
}

TEST_F(VoiceHistoryTest, CompareSwitchesBetweenTheVoiceAsEditedAndAsOpened)
{
    openVoiceEditor();
    std::vector<int> shown, synth;
    std::vector<std::string> titles;
    auto look = [&] {
        shown.push_back(Position(108));
        synth.push_back(SynthVoice(39));
        titles.push_back(Title());
    };
    then([] { UserScroll(item(108), SB_THUMBPOSITION, 8); });
    then([] { UserScroll(item(108), SB_ENDSCROLL, 0); });
    then([] { Key('C'); });   // the reference: attack 31
    then([&] {
        look();
        Key('C');   // the voice as edited: attack 23
    });
    then([&] {
        look();
        UserMenu(active(), CMD_COMPARE);   // the reference again ...
    });
    then([] { UserScroll(item(108), SB_THUMBPOSITION, 2); });   // ... and editing goes on from it
    then([] { UserScroll(item(108), SB_ENDSCROLL, 0); });
    then([&] {
        look();
        Key('C');
    });
    then([&] {
        look();
        Key('C');
    });
    then([&] {
        look();
        Undo();   // the last switch undone
    });
    then([&] { look(); });
    runProgram();
    EXPECT_EQ(shown, (std::vector<int>{0, 8, 2, 0, 2, 0}));
    EXPECT_EQ(synth, (std::vector<int>{31, 23, 29, 31, 29, 31}));
    const std::string edited = "TX81Z - Voice Editor   [DEFAULTORG]   Page 1 of 2 ";
    const std::string reference = edited + " [Compare: original]";
    EXPECT_EQ(titles, (std::vector<std::string>{reference, edited, edited, reference, edited, reference}));
}

TEST_F(VoiceHistoryTest, TheKeyCIsTypedIntoTheNameNotTakenForCompare)
{
    openVoiceEditor();
    then([] { UserClick(item(222)); });
    then([] { UserFocus(item(193)); });
    std::string title;
    then([&] {
        Key('C');
        title = Title();
    });
    runProgram();
    EXPECT_EQ(title.find("Compare"), std::string::npos);
}

class PerfHistoryTest : public PerfTest {};

TEST_F(PerfHistoryTest, AVoiceChoiceAndACorrectedNoteCountGoBackAsTheyWere)
{
    constexpr int VOICE = 110, NOTES = 111;
    openPerfEditor();
    std::vector<std::string> voiceUndone, notesUndone;
    int notesShown = -1;
    then([] { Choose(VOICE, 130); });        // instrument 1 plays voice 131
    then([] { Choose(NOTES, 8); });          // 8 notes for instrument 1
    then([] { Choose(NOTES + 11, 3); });     // 3 more for instrument 2: corrected to 0, nothing changed
    then([] { Choose(NOTES, 5); });          // 8 -> 5
    then([] { Choose(NOTES + 11, 6); });     // 0 -> 6, corrected to 3
    then([] {
        forgetWire();
        Undo();
    });
    then([&] {
        notesUndone = wire();
        notesShown = Line(NOTES + 11);
        Undo();   // 5 -> 8
    });
    then([] { Undo(); });   // 8 -> 0
    then([] {
        forgetWire();
        Undo();   // the voice
    });
    then([&] { voiceUndone = wire(); });
    runProgram();
    EXPECT_EQ(notesUndone, std::vector<std::string>{PerfChange(12 * 1, 0)});
    EXPECT_EQ(notesShown, 0);
    EXPECT_EQ(voiceUndone, (std::vector<std::string>{PerfChange(1, 0), PerfChange(2, 0)}));
}

TEST_F(PerfHistoryTest, APageTwoChoiceAndANameAreUndoneFromPageOne)
{
    openPerfEditor();
    then([] { UserClick(item(ID_PERF_PAGE)); });
    then([] { Choose(ID_INSTR_LIMIT_LOW + 11, 60); });   // instrument 2's lowest key C3
    then([] { UserClick(item(ID_PERF_PAGE1)); });
    typeInto(ID_PERF_NAME, "X");
    std::vector<std::string> nameUndone, limitUndone;
    std::string nameShown;
    then([] {
        forgetWire();
        Undo();
    });
    then([&] {
        nameUndone = wire();
        nameShown = shown(ID_PERF_NAME);
        Undo();
    });
    then([&] { limitUndone = wire(); });
    runProgram();
    ASSERT_EQ(nameUndone.size(), 10u);
    EXPECT_EQ(nameUndone[0], PerfChange(100, 0)) << "the name's bytes as they were";
    EXPECT_EQ(nameShown, "");
    EXPECT_EQ(limitUndone, std::vector<std::string>{PerfChange(16, 0)});
    EXPECT_EQ(p.i[1].LimitL, 0);
}

TEST_F(PerfHistoryTest, CompareShowsThePerformanceAsOpenedAndSaysSoInTheTitle)
{
    openPerfEditor();
    std::vector<std::string> titles;
    std::vector<int> volumes;
    then([] { UserFocus(active()); });   // out of the name box, where C is typed
    then([] { UserScroll(item(ID_INSTR_VOLUME), SB_THUMBPOSITION, 50); });
    then([] { UserScroll(item(ID_INSTR_VOLUME), SB_ENDSCROLL, 0); });
    then([] { Key('C'); });
    then([&] {
        titles.push_back(Title());
        volumes.push_back(TheMachine().simulator().state().pced[8]);
        Key('C');
    });
    then([&] {
        titles.push_back(Title());
        volumes.push_back(TheMachine().simulator().state().pced[8]);
    });
    runProgram();
    EXPECT_EQ(titles, (std::vector<std::string>{"Performance Editor --- Page 1 of 2 [Compare: original]",
                                                "Performance Editor --- Page 1 of 2"}));
    EXPECT_EQ(volumes, (std::vector<int>{0, 50}));
}

class EffectHistoryTest : public SetupTest {};

TEST_F(EffectHistoryTest, AReceiveUndoneRebuildsTheControlsAndSendsTheEffectAsItWas)
{
    menu(CMD_EFFECT_EDIT);
    int before = -1, received = -1, undone = -1, onSynth = -1, pitchLines = -1;
    then([&] {
        before = GetScrollPos(item(101), SB_CTL);
        UserScroll(item(101), SB_THUMBPOSITION, 60);   // the delay time
    });
    then([] { UserScroll(item(101), SB_ENDSCROLL, 0); });
    then([] {
        synth().state().effect[0] = 100;
        UserMenu(active(), 512);
    });
    then([&] {
        received = GetScrollPos(item(101), SB_CTL);
        Undo();
    });
    then([&] {
        undone = GetScrollPos(item(101), SB_CTL);
        onSynth = synth().state().effect[0];
        pitchLines = lineCount(102);
    });
    runProgram();
    EXPECT_NE(before, 60);
    EXPECT_EQ(received, 100);
    EXPECT_EQ(undone, 60);
    EXPECT_EQ(onSynth, 60);
    EXPECT_EQ(pitchLines, 49) << "the pitch box emptied before it is filled again";
}

class SetupHistoryTest : public SetupTest {};

TEST_F(SetupHistoryTest, TheGreetingAndAListAreUndoneAndCompareIsNotOffered)
{
    menu(CMD_SYNTH_SETUP);
    char first = 0;
    then([&] { first = sy.id[0]; });   // the greeting the instrument gave
    typeInto(112, "Hi");
    then([] { Choose(107, 2); });   // notes: even
    std::vector<std::string> listUndone, greetingUndone;
    bool compareOffered = true;
    then([&] {
        compareOffered = UserMenu(active(), CMD_COMPARE);
        forgetWire();
        Undo();
    });
    then([&] {
        listUndone = wire();
        Undo();
    });
    then([&] { greetingUndone = wire(); });
    runProgram();
    EXPECT_FALSE(compareOffered);
    EXPECT_EQ(listUndone, std::vector<std::string>{"F0 43 10 10 7B 06 00 F7"});
    ASSERT_EQ(greetingUndone.size(), 16u);
    char expected[32];
    std::snprintf(expected, sizeof expected, "F0 43 10 10 7B 0B %02X F7", static_cast<unsigned char>(first));
    EXPECT_EQ(greetingUndone[0], expected);
    EXPECT_NE(first, 'H');
}

} // namespace
