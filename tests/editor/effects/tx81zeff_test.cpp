// Tests of the effect editor: opening with and without a dump file, the controls' parameters, Send, Receive, closing.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "setup_fixture.h"
#include "answer_hints.h"

namespace {

constexpr const char* S2 = "LM  8976S2";

// An effect unlike the default one in every field, with one chord of its own.
EFFBD Stored()
{
    EFFBD e = DEFAULT_EFFBD;
    e.ef1t = 40;
    e.ef1p = 0;
    e.ef1f = 5;
    e.ef1l = 70;
    e.ef2s = 1;
    e.ef2d = 1;
    e.ef2r = 33;
    e.chord_key[3] = EFF_CHORD{{12, 19, 24, 28}};
    return e;
}

void SetInstrumentEffect(const EFFBD& e)
{
    std::memcpy(TheMachine().simulator().state().effect.data(), &e, sizeof e);
}

EFFBD InstrumentEffect()
{
    EFFBD e{};
    std::memcpy(&e, TheMachine().simulator().state().effect.data(), sizeof e);
    return e;
}

int Position(int id) { return GetScrollPos(GetDlgItem(GetActiveWindow(), id), SB_CTL); }

class EffectTest : public SetupTest {
protected:
    void openWithDump(const EFFBD& e)
    {
        writeDump("EFFBD.DMP", e);
        menu(CMD_EFFECT_EDIT);
        then(forgetWire);
    }
};

} // namespace

TEST_F(EffectTest, OpeningWithADumpFileSendsItOnceAndShowsIt)
{
    const EFFBD stored = Stored();
    writeDump("EFFBD.DMP", stored);
    menu(CMD_EFFECT_EDIT);
    std::vector<std::string> sent;
    then([&] {
        sent = wire();
        EXPECT_EQ(caption(), "Effects");
        EXPECT_EQ(text(102), "-24");
        EXPECT_EQ(lineCount(102), 49);
        EXPECT_EQ(Position(101), 40);
        EXPECT_EQ(Position(103), 5);
        EXPECT_EQ(Position(104), 70);
        EXPECT_EQ(Position(110), 33);
        EXPECT_EQ(IsDlgButtonChecked(active(), 106), 1u) << "Velocity";
        EXPECT_EQ(IsDlgButtonChecked(active(), 105) + IsDlgButtonChecked(active(), 107), 0u);
        EXPECT_EQ(IsDlgButtonChecked(active(), 109), 1u) << "II -> I";
    });
    runProgram();
    EXPECT_EQ(sent, (std::vector<std::string>{NamedDump(S2, stored)}));
    EXPECT_TRUE(SameBytes(InstrumentEffect(), stored));
    EXPECT_TRUE(boxes().empty());
}

TEST_F(EffectTest, FirstOpeningTakesTheInstrumentsEffectAndSendsNothingBack)
{
    const EFFBD instruments = Stored();
    SetInstrumentEffect(instruments);
    menu(CMD_EFFECT_EDIT);
    std::vector<std::string> sent;
    then([&] {
        sent = wire();
        EXPECT_EQ(Position(101), 40);
    });
    runProgram();
    EXPECT_EQ(sent, (std::vector<std::string>{NamedRequest(S2)}));
    EXPECT_TRUE(SameBytes(readDump<EFFBD>("EFFBD.DMP"), instruments));
}

TEST_F(EffectTest, FirstOpeningWithTheInstrumentOffOpensTheDefaultEffectAndSendsNoDump)
{
    synth().setPowered(false);
    home.write("EFFBD.DMP", std::string(54, '\0'));   // one byte short: not ours to trust
    menu(CMD_EFFECT_EDIT);
    std::vector<std::string> sent;
    std::string shownPitch;
    then([&] {
        sent = wire();
        shownPitch = text(102);
    });
    runProgram();
    EXPECT_EQ(sent, (std::vector<std::string>{NamedRequest(S2)}));
    EXPECT_EQ(boxes(), (std::vector<std::string>{std::string("Error Situation | GetPatch EFFBD") + NO_ANSWER_HINT}));
    EXPECT_EQ(shownPitch, "+0");
    EXPECT_TRUE(SameBytes(readDump<EFFBD>("EFFBD.DMP"), DEFAULT_EFFBD));
}

TEST_F(EffectTest, AStandInIsNeverSentWholeAndTheNextOpeningAsksTheInstrumentFirst)
{
    const std::string mark = home.file("EFFBD.DMP.stand-in");
    const auto open = [](std::vector<std::string>& sent, int& time, const std::function<void()>& more) {
        ef = EFFBD{};   // a new run of the program: only the dump file is left of the last one
        menu(CMD_EFFECT_EDIT);
        then([&sent, &time, more] {
            time = Position(101);
            more();
            sent = wire();
        });
        runProgram();
    };
    // No answer: the default effect stands in; moving its delay time is a parameter change.
    synth().setPowered(false);
    std::vector<std::string> first, second, third, fourth;
    int time = -1;
    open(first, time, [] {
        SendMessage(GetActiveWindow(), WM_HSCROLL, SB_THUMBPOSITION, MAKELONG(90, GetDlgItem(GetActiveWindow(), 101)));
    });
    EXPECT_EQ(first, (std::vector<std::string>{NamedRequest(S2), "F0 43 10 10 7C 00 5A F7"}));
    EXPECT_TRUE(std::filesystem::exists(mark));
    EXPECT_EQ(readDump<EFFBD>("EFFBD.DMP").ef1t, 90) << "the musician's edit kept";

    // Still no answer: the instrument is asked first, the kept stand-in shown with its edit and not sent.
    open(second, time, [] {});
    EXPECT_EQ(second, (std::vector<std::string>{NamedRequest(S2)}));
    EXPECT_EQ(time, 90);
    EXPECT_TRUE(std::filesystem::exists(mark));

    // An answer: the instrument's effect replaces the stand-in, the file holds it from now on.
    synth().setPowered(true);
    SetInstrumentEffect(Stored());
    open(third, time, [] {});
    EXPECT_EQ(third, (std::vector<std::string>{NamedRequest(S2)}));
    EXPECT_EQ(time, 40);
    EXPECT_TRUE(SameBytes(readDump<EFFBD>("EFFBD.DMP"), Stored()));
    EXPECT_FALSE(std::filesystem::exists(mark));

    // What the instrument gave goes back to it as the editor opens.
    open(fourth, time, [] {});
    EXPECT_EQ(fourth, (std::vector<std::string>{NamedDump(S2, Stored())}));
}

TEST_F(EffectTest, AStandInSentWithSendIsTheInstrumentsFromThenOn)
{
    synth().setPowered(false);
    menu(CMD_EFFECT_EDIT);
    then([] { synth().setPowered(true); });
    menu(511);   // "Send"
    runProgram();
    EXPECT_FALSE(std::filesystem::exists(home.file("EFFBD.DMP.stand-in")));
    forgetWire();
    ef = EFFBD{};
    menu(CMD_EFFECT_EDIT);
    std::vector<std::string> sent;
    then([&] { sent = wire(); });
    runProgram();
    EXPECT_EQ(sent, (std::vector<std::string>{NamedDump(S2, DEFAULT_EFFBD)}));
}

TEST_F(EffectTest, EachControlSendsItsOwnParameter)
{
    struct Case {
        const char* what;
        std::function<void()> action;
        const char* message;
        std::size_t byte;   // where the instrument keeps it
        int value;
    };
    const Case cases[] = {
        {"II -> I", [] { UserClick(item(109)); }, "F0 43 10 10 7C 04 01 F7", 5, 1},
        {"Note", [] { UserClick(item(107)); }, "F0 43 10 10 7C 05 02 F7", 4, 2},
        {"pitch +3", [] { UserSelect(item(102), 27, false); }, "F0 43 10 10 7C 01 1B F7", 1, 27},
        {"time", [] { UserScroll(item(101), SB_THUMBPOSITION, 100); }, "F0 43 10 10 7C 00 64 F7", 0, 100},
        {"feedback", [] { UserScroll(item(103), SB_LINEDOWN, 0); }, "F0 43 10 10 7C 02 04 F7", 2, 4},
        {"level", [] { UserScroll(item(104), SB_BOTTOM, 0); }, "F0 43 10 10 7C 03 00 F7", 3, 0},
        {"range", [] { UserScroll(item(110), SB_PAGEDOWN, 0); }, "F0 43 10 10 7C 06 1D F7", 6, 29},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreshMachine();
        openWithDump(DEFAULT_EFFBD);
        then(c.action);
        std::vector<std::string> sent;
        then([&] { sent = wire(); });
        runProgram();
        EXPECT_EQ(sent, (std::vector<std::string>{c.message}));
        EXPECT_EQ(synth().state().effect[c.byte], c.value);
        EXPECT_EQ(BytesOf(readDump<EFFBD>("EFFBD.DMP"))[c.byte], c.value) << "saved when the editor closed";
    }
}

TEST_F(EffectTest, SendAfterMovingTheDelayTimeCarriesIt)
{
    openWithDump(DEFAULT_EFFBD);
    then([] { UserScroll(item(101), SB_LINEDOWN, 0); });
    then(forgetWire);
    menu(511);
    std::vector<std::string> sent;
    then([&] { sent = wire(); });
    runProgram();
    EFFBD moved = DEFAULT_EFFBD;
    moved.ef1t = 1;
    EXPECT_EQ(sent, (std::vector<std::string>{NamedDump(S2, moved)}));
}

TEST_F(EffectTest, EveryWayOfClosingSavesTheSettings)
{
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"Exit", [] { UserClick(item(IDOK)); }},
        {"cancel key", [] { UserKey(active(), VK_ESCAPE); }},
        {"menu Exit", [] { UserMenu(active(), IDCANCEL); }},
    };
    for (const auto& [way, close] : ways) {
        SCOPED_TRACE(way);
        openWithDump(DEFAULT_EFFBD);
        then([] { UserScroll(item(110), SB_LINEDOWN, 0); });
        then(close);
        std::string left;
        then([&] { left = caption(); });
        runProgram();
        EFFBD moved = DEFAULT_EFFBD;
        moved.ef2r = 21;
        EXPECT_TRUE(SameBytes(readDump<EFFBD>("EFFBD.DMP"), moved));
        EXPECT_NE(left, "Effects") << "the editor is closed";
    }
}

TEST_F(EffectTest, AFailedReceiveChangesNothingOnScreenOrOnTheInstrument)
{
    openWithDump(DEFAULT_EFFBD);
    then([] { UserScroll(item(101), SB_LINEDOWN, 0); });
    then([] {
        TheMachine().simulator().setPowered(false);
        TheMachine().wireLog().clear();
        UserMenu(active(), 512);
    });
    std::vector<std::string> sent;
    int time = -1;
    then([&] {
        sent = wire();
        time = Position(101);
    });
    runProgram();
    EXPECT_EQ(sent, (std::vector<std::string>{NamedRequest(S2)}));
    EXPECT_EQ(boxes(), (std::vector<std::string>{std::string("Error Situation | GetPatch EFFBD") + NO_ANSWER_HINT}));
    EXPECT_EQ(time, 1);
    EXPECT_EQ(readDump<EFFBD>("EFFBD.DMP").ef1t, 1);
}

TEST_F(EffectTest, AReceiveShowsTheInstrumentsEffectAndSendsIt)
{
    openWithDump(DEFAULT_EFFBD);
    then([] {
        SetInstrumentEffect(Stored());
        UserMenu(active(), 512);
    });
    std::vector<std::string> sent;
    then([&] {
        sent = wire();
        EXPECT_EQ(text(102), "-24");
        EXPECT_EQ(lineCount(102), 49) << "the pitch box emptied before it is filled again";
        EXPECT_EQ(Position(110), 33);
    });
    runProgram();
    EXPECT_EQ(sent, (std::vector<std::string>{NamedRequest(S2), NamedDump(S2, Stored())}));
}

TEST_F(EffectTest, ValuesOutsideTheControlsKeepTheirBytesAndSendNothing)
{
    EFFBD damaged = DEFAULT_EFFBD;
    damaged.ef1p = 60;
    damaged.ef2s = 3;
    damaged.ef2d = 2;
    openWithDump(damaged);
    std::vector<std::string> sent;
    then([&] {
        EXPECT_EQ(selection(102), CB_ERR);
        for (int id = 105; id <= 109; ++id)
            EXPECT_EQ(IsDlgButtonChecked(active(), id), 0u) << id;
        SendMessage(active(), WM_COMMAND, 102, MAKELONG(item(102), CBN_SELCHANGE));
        sent = wire();
    });
    runProgram();
    EXPECT_TRUE(sent.empty());
    const EFFBD saved = readDump<EFFBD>("EFFBD.DMP");
    EXPECT_EQ(saved.ef1p, 60);
    EXPECT_EQ(saved.ef2s, 3);
    EXPECT_EQ(saved.ef2d, 2);
}

TEST_F(EffectTest, SliderBytesOutsideTheirRangesAreKeptUntilTheirSliderMoves)
{
    EFFBD damaged = DEFAULT_EFFBD;
    damaged.ef1t = static_cast<char>(200);
    damaged.ef1f = 9;
    damaged.ef1l = static_cast<char>(120);
    damaged.ef2r = static_cast<char>(150);
    openWithDump(damaged);
    runProgram();   // a plain open and close
    EXPECT_TRUE(SameBytes(readDump<EFFBD>("EFFBD.DMP"), damaged));

    openWithDump(damaged);
    then([] { SendMessage(GetActiveWindow(), WM_HSCROLL, SB_LINEUP, MAKELONG(0, GetDlgItem(GetActiveWindow(), 101))); });
    runProgram();
    EFFBD moved = damaged;
    moved.ef1t = 126;   // the slider stood at 127 and went one down
    EXPECT_TRUE(SameBytes(readDump<EFFBD>("EFFBD.DMP"), moved));
}

TEST_F(EffectTest, AnEffectTakenFromANewBankIsShownAndSentAndSaveStoresTheMovedOne)
{
    openWithDump(Stored());
    TheHeadlessBackend().queueAnswer(IDOK);   // New Bank: Are You Sure?
    TheHeadlessBackend().queueAnswer(IDNO);   // closing: Save changes to the effect bank Untitled?
    menu(501);
    then([] { UserSelect(item(101), 4, false); });
    then([] { UserClick(item(IDOK)); });
    std::vector<std::string> sent;
    then([&] {
        sent = wire();
        EXPECT_EQ(text(102), "+0");
        EXPECT_EQ(lineCount(102), 49) << "the pitch box emptied before it is filled again";
        EXPECT_EQ(Position(101), 0);
    });
    then([] { UserScroll(item(101), SB_LINEDOWN, 0); });
    menu(504);
    runProgram();
    // Heard when clicked, then sent as the effect chosen.
    EXPECT_EQ(sent, (std::vector<std::string>{NamedDump(S2, DEFAULT_EFFBD), NamedDump(S2, DEFAULT_EFFBD)}));
    EXPECT_EQ(effect_librarian::curr_eff, 4);
    EXPECT_EQ(effect_librarian::eff_bnk[4].eff.ef1t, 1);
    EXPECT_EQ(effect_librarian::eff_bnk[5].eff.ef1t, 0);
}

TEST_F(SetupTest, EveryCommandOpensItsDialog)
{
    struct Step {
        bool menu;   // else a click on the button
        UINT id;
    };
    struct Case {
        std::vector<Step> steps;
        std::vector<std::string> opened;
    };
    const Case cases[] = {
        {{{true, 134}}, {"EFFECTS"}},
        {{{true, 139}}, {"SYSSETUP"}},
        {{{true, 111}}, {"MT260"}},
        {{{true, 130}, {true, 520}}, {"VOICE1", "EFFECTS"}},
        {{{true, 130}, {true, 522}}, {"VOICE1", "SYSSETUP"}},
        {{{true, 130}, {false, 222}, {true, 520}}, {"VOICE1", "VOICE2", "EFFECTS"}},
        {{{true, 130}, {false, 222}, {true, 522}}, {"VOICE1", "VOICE2", "SYSSETUP"}},
        {{{true, 134}, {true, 522}}, {"EFFECTS", "SYSSETUP"}},
        {{{true, 134}, {false, 111}}, {"EFFECTS", "BLANK"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> opened;
        HeadlessBackend::Listeners listeners;
        listeners.dialogStarted = [&](HWND, const std::string& name) { opened.push_back(name); };
        TheHeadlessBackend().setListeners(listeners);
        for (const Step& step : c.steps)
            then([step] { step.menu ? (void)UserMenu(active(), step.id) : UserClick(item(step.id)); });
        runProgram();
        TheHeadlessBackend().setListeners({});
        EXPECT_EQ(opened, c.opened);
    }
}
