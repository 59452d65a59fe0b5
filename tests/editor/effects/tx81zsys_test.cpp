// Tests of the system setup: opening with or without its dump file, the readout, lists, switches, greeting.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "setup_fixture.h"
#include "answer_hints.h"

namespace {

constexpr const char* S0 = "LM  8976S0";

// A setup unlike the instrument's: tune 70, receive and transmit on channel 1
// (device 0), program change indiv, control change on channel 3, pitch bend
// norm, odd notes, System Exclusive on, no protection, combine, no after touch.
SYSBD Stored()
{
    SYSBD s{.tune = 70, .midbch = 0, .midtch = 0, .pcinf = 2, .coinf = 4, .pbsw = 1, .notesw = 1,
            .sysavl = 1, .mlock = 0, .cmbin = 1, .at = 0, .id = {}};
    std::memcpy(s.id, "Good evening!   ", 16);
    return s;
}

SYSBD InstrumentSetup()
{
    SYSBD s{};
    std::memcpy(&s, TheMachine().simulator().state().system.data(), sizeof s);
    return s;
}

// The 16 greeting messages: parameters 11..26 of the system group on device 0.
std::vector<std::string> GreetingMessages(const std::string& greeting)
{
    std::vector<std::string> messages;
    for (int k = 0; k < 16; ++k) {
        char message[32];
        std::snprintf(message, sizeof message, "F0 43 10 10 7B %02X %02X F7", 11 + k,
                      static_cast<unsigned char>(greeting[k]));
        messages.push_back(message);
    }
    return messages;
}

class SystemSetupTest : public SetupTest {
protected:
    void openWithDump(const SYSBD& s)
    {
        writeDump("SYSBD.DMP", s);
        menu(CMD_SYNTH_SETUP);
        then(forgetWire);
    }
};

} // namespace

TEST_F(SystemSetupTest, OpeningWithADumpFileSendsItOnceAndShowsIt)
{
    const SYSBD stored = Stored();
    writeDump("SYSBD.DMP", stored);
    menu(CMD_SYNTH_SETUP);
    std::vector<std::string> sent;
    then([&] {
        sent = wire();
        EXPECT_EQ(caption(), "TX81Z - System Setup");
        EXPECT_EQ(text(102), "6 100/64 c.");
        EXPECT_EQ(text(105), "indiv");
        EXPECT_EQ(text(106), "3");
        EXPECT_EQ(text(113), "norm");
        EXPECT_EQ(text(107), "odd");
        EXPECT_EQ(text(112), "Good evening!   ");
        EXPECT_EQ(lineCount(103), 17);
        EXPECT_EQ(lineCount(106), 19);
        EXPECT_EQ(IsDlgButtonChecked(active(), 110), 1u);
        EXPECT_EQ(IsDlgButtonChecked(active(), 111), 0u);
    });
    runProgram();
    EXPECT_EQ(sent, (std::vector<std::string>{NamedDump(S0, stored)}));
    EXPECT_TRUE(SameBytes(InstrumentSetup(), stored));
    EXPECT_TRUE(SameBytes(readDump<SYSBD>("SYSBD.DMP"), stored));
}

TEST_F(SystemSetupTest, FirstOpeningTakesTheInstrumentsSetupAndSendsNothingBack)
{
    const SYSBD instruments = InstrumentSetup();
    menu(CMD_SYNTH_SETUP);
    std::vector<std::string> sent;
    then([&] {
        sent = wire();
        EXPECT_EQ(text(112), "SIMULATED TX81Z ");
    });
    runProgram();
    EXPECT_EQ(sent, (std::vector<std::string>{NamedRequest(S0)}));
    EXPECT_TRUE(SameBytes(readDump<SYSBD>("SYSBD.DMP"), instruments));
}

TEST_F(SystemSetupTest, FirstOpeningWithTheInstrumentOffOpensASafeSetupAndSendsNoDump)
{
    WriteProfileString("Wexo", "MIDIchanel", "3");   // device number 2
    synth().setPowered(false);
    menu(CMD_SYNTH_SETUP);
    std::vector<std::string> sent;
    std::string receive;
    then([&] {
        sent = wire();
        receive = text(103);
    });
    runProgram();
    EXPECT_EQ(sent, (std::vector<std::string>{NamedRequest(S0, 2)}));
    EXPECT_EQ(boxes(), (std::vector<std::string>{std::string("Error Situation | GetPatch SYSBD") + NO_ANSWER_HINT}));
    EXPECT_EQ(receive, "3");
    SYSBD safe{.tune = 64, .midbch = 2, .midtch = 2, .pcinf = 1, .coinf = 1, .pbsw = 1, .notesw = 0,
               .sysavl = 1, .mlock = 1, .cmbin = 0, .at = 1, .id = {}};
    std::memset(safe.id, ' ', sizeof safe.id);
    EXPECT_TRUE(SameBytes(readDump<SYSBD>("SYSBD.DMP"), safe));
}

TEST_F(SystemSetupTest, TheTuneReadoutFollowsTheBar)
{
    struct Case {
        WPARAM code;
        int position;
        const char* readout;
        const char* message;
    };
    const Case cases[] = {
        {SB_THUMBPOSITION, 0, "-64 100/64 c.", "F0 43 10 10 7B 00 00 F7"},
        {SB_THUMBPOSITION, 127, "63 100/64 c.", "F0 43 10 10 7B 00 7F F7"},
        {SB_THUMBPOSITION, 64, "0 100/64 c.", "F0 43 10 10 7B 00 40 F7"},
        {SB_LINEUP, 0, "5 100/64 c.", "F0 43 10 10 7B 00 45 F7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.readout);
        openWithDump(Stored());
        then([c] { UserScroll(item(101), c.code, c.position); });
        std::vector<std::string> sent;
        std::string readout;
        then([&] {
            sent = wire();
            readout = text(102);
        });
        runProgram();
        EXPECT_EQ(readout, c.readout);
        EXPECT_EQ(sent, (std::vector<std::string>{c.message}));
    }
}

TEST_F(SystemSetupTest, ATypedTuneMovesTheBarAndEnterKeepsTheSetupOpen)
{
    openWithDump(Stored());
    then([] { UserFocus(item(102)); });
    then([] { UserType(item(102), "-70 100/64 c."); });   // below the range: the left end
    then([] { UserKey(active(), VK_RETURN); });
    std::vector<std::string> sent;
    std::string readout;
    std::string open;
    then([&] {
        sent = wire();
        readout = text(102);
        open = caption();
    });
    runProgram();
    EXPECT_EQ(sent, (std::vector<std::string>{"F0 43 10 10 7B 00 00 F7"}));
    EXPECT_EQ(readout, "-64 100/64 c.");
    EXPECT_EQ(open, "TX81Z - System Setup");
    EXPECT_EQ(readDump<SYSBD>("SYSBD.DMP").tune, 0);
}

TEST_F(SystemSetupTest, EachListAndSwitchSendsItsOwnParameter)
{
    struct Case {
        const char* what;
        std::function<void()> action;
        const char* message;
    };
    const Case cases[] = {
        {"P.bend Chg: 5", [] { UserSelect(item(113), 6, false); }, "F0 43 10 10 7B 05 06 F7"},
        {"Contr Change: OMNI", [] { UserSelect(item(106), 18, false); }, "F0 43 10 10 7B 04 12 F7"},
        {"Transmit: 16", [] { UserSelect(item(104), 15, false); }, "F0 43 10 10 7B 02 0F F7"},
        {"Prog Change: off", [] { UserSelect(item(105), 0, false); }, "F0 43 10 10 7B 03 00 F7"},
        {"Note: even", [] { UserSelect(item(107), 2, false); }, "F0 43 10 10 7B 06 02 F7"},
        {"Memory Protection", [] { UserClick(item(109)); }, "F0 43 10 10 7B 08 01 F7"},
        {"Combine", [] { UserClick(item(110)); }, "F0 43 10 10 7B 09 00 F7"},
        {"After Touch", [] { UserClick(item(111)); }, "F0 43 10 10 7B 0A 01 F7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreshMachine();
        openWithDump(Stored());
        then(c.action);
        std::vector<std::string> sent;
        then([&] { sent = wire(); });
        runProgram();
        EXPECT_EQ(sent, (std::vector<std::string>{c.message}));
        EXPECT_TRUE(boxes().empty());
    }
}

TEST_F(SystemSetupTest, TheGreetingGoesOutWhileItIsTypedPaddedWithBlanks)
{
    struct Case {
        std::string typed;
        std::string greeting;   // 16 characters
    };
    const Case cases[] = {
        {"Hi", "Hi" + std::string(14, ' ')},
        {"Caf\xE9 \x01!", "Caf   !" + std::string(9, ' ')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        openWithDump(Stored());
        typeInto(112, c.typed);
        std::vector<std::string> sent;
        then([&] { sent = wire(); });
        runProgram();
        EXPECT_EQ(sent, GreetingMessages(c.greeting));
        EXPECT_EQ(std::string(readDump<SYSBD>("SYSBD.DMP").id, 16), c.greeting);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(synth().state().system.data()) + 11, 16), c.greeting);
    }
}

TEST_F(SystemSetupTest, AGreetingShownWhileTheControlsAreBuiltSendsNothing)
{
    openWithDump(Stored());
    then([] { UserFocus(item(112)); });
    then([] { UserKey(active(), VK_ESCAPE); });   // closed while the greeting has the focus
    menu(CMD_SYNTH_SETUP);
    std::vector<std::string> sent;
    then([&] { sent = wire(); });
    runProgram();
    EXPECT_EQ(sent, (std::vector<std::string>{NamedDump(S0, Stored())}));
}

TEST_F(SystemSetupTest, ANewReceiveChannelMovesTheLinksDeviceNumber)
{
    openWithDump(Stored());
    then([] { UserSelect(item(103), 4, false); });   // channel 5
    then([] { UserClick(item(110)); });              // combine off, now to device 4
    then([] { UserSelect(item(103), 16, false); });  // omni keeps device 4
    then([] { UserClick(item(110)); });
    std::vector<std::string> sent;
    then([&] { sent = wire(); });
    runProgram();
    EXPECT_EQ(sent, (std::vector<std::string>{"F0 43 10 10 7B 01 04 F7", "F0 43 14 10 7B 09 00 F7",
                                              "F0 43 14 10 7B 01 10 F7", "F0 43 14 10 7B 09 01 F7"}));
    EXPECT_EQ(synth().state().system[9], 1) << "the instrument heard every change";
    EXPECT_EQ(synth().device(), 4);
    EXPECT_EQ(profile("MIDIchanel"), "5");
    EXPECT_TRUE(boxes().empty());
}

TEST_F(SystemSetupTest, SwitchingSystemExclusiveOffAsksFirst)
{
    struct Case {
        int answer;
        std::vector<std::string> sent;
        UINT checked;
        int instrumentByte;
    };
    const Case cases[] = {
        {IDCANCEL, {}, 1, 1},
        {IDOK, {"F0 43 10 10 7B 07 00 F7"}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        FreshMachine();
        TheHeadlessBackend().clearBoxes();
        TheHeadlessBackend().queueAnswer(c.answer);
        openWithDump(Stored());
        then([] { UserClick(item(108)); });
        std::vector<std::string> sent;
        UINT checked = 2;
        then([&] {
            sent = wire();
            checked = IsDlgButtonChecked(active(), 108);
        });
        runProgram();
        EXPECT_EQ(sent, c.sent);
        EXPECT_EQ(checked, c.checked);
        EXPECT_EQ(synth().state().system[7], c.instrumentByte);
        ASSERT_EQ(TheHeadlessBackend().boxes().size(), 1u);
        const RecordedBox& box = TheHeadlessBackend().boxes()[0];
        EXPECT_EQ(box.style, MB_OKCANCEL | MB_ICONEXCLAMATION);
        EXPECT_NE(box.text.find("ignores this program"), std::string::npos);
        EXPECT_NE(box.text.find("panel"), std::string::npos);
    }
    // Switching it on again asks nothing.
    TheHeadlessBackend().clearBoxes();
    synth().state().system[7] = 1;
    SYSBD off = Stored();
    off.sysavl = 0;
    openWithDump(off);
    then([] { UserClick(item(108)); });
    std::vector<std::string> sent;
    then([&] { sent = wire(); });
    runProgram();
    EXPECT_EQ(sent, (std::vector<std::string>{"F0 43 10 10 7B 07 01 F7"}));
    EXPECT_TRUE(boxes().empty());
}

TEST_F(SystemSetupTest, EveryWayOfClosingSavesTheSetup)
{
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"OK", [] { UserClick(item(IDOK)); }},
        {"cancel key", [] { UserKey(active(), VK_ESCAPE); }},
        {"menu Exit", [] { UserMenu(active(), IDCANCEL); }},
    };
    for (const auto& [way, close] : ways) {
        SCOPED_TRACE(way);
        openWithDump(Stored());
        then([] { UserScroll(item(101), SB_LINEDOWN, 0); });
        then([] { UserSelect(item(107), 2, false); });
        then(close);
        std::string left;
        then([&] { left = caption(); });
        runProgram();
        SYSBD moved = Stored();
        moved.tune = 71;
        moved.notesw = 2;
        EXPECT_TRUE(SameBytes(readDump<SYSBD>("SYSBD.DMP"), moved));
        EXPECT_NE(left, "TX81Z - System Setup");
    }
}

TEST_F(SystemSetupTest, ListValuesOutsideTheirLinesKeepTheirBytesAndSendNothing)
{
    SYSBD damaged = Stored();
    damaged.midbch = 20;
    damaged.pbsw = 19;
    openWithDump(damaged);
    std::vector<std::string> sent;
    then([&] {
        EXPECT_EQ(selection(103), CB_ERR);
        EXPECT_EQ(selection(113), CB_ERR);
        SendMessage(active(), WM_COMMAND, 103, MAKELONG(item(103), CBN_SELCHANGE));
        sent = wire();
    });
    runProgram();
    EXPECT_TRUE(sent.empty());
    const SYSBD saved = readDump<SYSBD>("SYSBD.DMP");
    EXPECT_EQ(saved.midbch, 20);
    EXPECT_EQ(saved.pbsw, 19);
    EXPECT_EQ(profile("MIDIchanel"), "<none>");
}

TEST_F(SystemSetupTest, ATuneOutsideTheBarIsKeptUntilTheBarMoves)
{
    SYSBD damaged = Stored();
    damaged.tune = static_cast<char>(200);
    openWithDump(damaged);
    runProgram();   // a plain open and close
    EXPECT_EQ(static_cast<unsigned char>(readDump<SYSBD>("SYSBD.DMP").tune), 200);

    openWithDump(damaged);
    then([] { SendMessage(GetActiveWindow(), WM_HSCROLL, SB_LINEUP, MAKELONG(0, GetDlgItem(GetActiveWindow(), 101))); });
    runProgram();
    EXPECT_EQ(readDump<SYSBD>("SYSBD.DMP").tune, 126) << "the bar stood at 127 and went one down";
}

TEST_F(SystemSetupTest, ASafeSetupIsNeverSentWholeAndTheNextOpeningAsksTheInstrumentFirst)
{
    const std::string mark = home.file("SYSBD.DMP.stand-in");
    synth().setPowered(false);
    menu(CMD_SYNTH_SETUP);
    std::vector<std::string> first;
    then([&] { first = wire(); });
    runProgram();
    EXPECT_EQ(first, (std::vector<std::string>{NamedRequest(S0)}));
    EXPECT_TRUE(std::filesystem::exists(mark));

    // Still no answer: asked first again, and the blank greeting of the safe setup is not sent.
    sy = SYSBD{};
    menu(CMD_SYNTH_SETUP);
    std::vector<std::string> second;
    then([&] { second = wire(); });
    runProgram();
    EXPECT_EQ(second, (std::vector<std::string>{NamedRequest(S0)}));

    // An answer: the instrument's greeting shows, the file holds its setup, the mark goes.
    synth().setPowered(true);
    const SYSBD instruments = InstrumentSetup();
    sy = SYSBD{};
    menu(CMD_SYNTH_SETUP);
    std::vector<std::string> third;
    std::string greeting;
    then([&] {
        third = wire();
        greeting = text(112);
    });
    runProgram();
    EXPECT_EQ(third, (std::vector<std::string>{NamedRequest(S0)}));
    EXPECT_EQ(greeting, "SIMULATED TX81Z ");
    EXPECT_TRUE(SameBytes(readDump<SYSBD>("SYSBD.DMP"), instruments));
    EXPECT_FALSE(std::filesystem::exists(mark));
}

TEST_F(SystemSetupTest, TheOpeningDumpsReceiveChannelMovesTheLinkAlong)
{
    SYSBD elsewhere = Stored();
    elsewhere.midbch = 5;   // receive and transmit on channel 6
    elsewhere.midtch = 5;
    openWithDump(elsewhere);
    runProgram();
    EXPECT_EQ(synth().device(), 5) << "the dump moved the instrument";
    EXPECT_EQ(profile("MIDIchanel"), "6") << "and the link with it, for the next start too";

    // The next request reaches the instrument on its new channel and is answered.
    sy = SYSBD{};
    home.write("SYSBD.DMP", "");   // no setup of the instrument's kept: it is asked for
    menu(CMD_SYNTH_SETUP);
    runProgram();
    EXPECT_TRUE(boxes().empty()) << boxes().front();
    EXPECT_TRUE(SameBytes(readDump<SYSBD>("SYSBD.DMP"), InstrumentSetup()));
}
