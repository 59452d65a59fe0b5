// Tests of voice page 1: dump files at opening and closing, what Send sends, printing before a save point, damaged records, the keyboard and the wheel.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>

#include "dialog_keys.h"
#include "voice_fixture.h"
#include "answer_hints.h"

namespace {

std::string Bytes(const void* record, std::size_t size) { return std::string(static_cast<const char*>(record), size); }

} // namespace

TEST_F(VoiceTest, FirstOpeningSendsTheDefaultVoiceAndClosingWritesBothDumps)
{
    openVoiceEditor();
    std::vector<std::string> sent;
    then([&] { sent = wire(); });
    runProgram();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].substr(0, 11), "F0 43 00 7E") << "the additional data goes first";
    EXPECT_EQ(sent[1].substr(0, 11), "F0 43 00 03");
    EXPECT_EQ(home.read("VCED.DMP"), Bytes(&INITIAL_VCED, sizeof INITIAL_VCED));
    EXPECT_EQ(home.read("ACED.DMP"), Bytes(&INITIAL_ACED, sizeof INITIAL_ACED));
    EXPECT_EQ(std::memcmp(TheMachine().simulator().state().vced.data(), &INITIAL_VCED, sizeof INITIAL_VCED), 0);
    EXPECT_EQ(std::memcmp(TheMachine().simulator().state().aced.data(), &INITIAL_ACED, sizeof INITIAL_ACED), 0);
}

TEST_F(VoiceTest, TheSwitchesKeepTheirValuesAndPageTwoEditsThem)
{
    VCED stored = INITIAL_VCED;
    stored.su = 1;   // a factory voice with its sustain pedal on
    stored.po = 1;
    stored.ch = 1;
    stored.alg = 2;
    home.write("VCED.DMP", Bytes(&stored, sizeof stored));
    openVoiceEditor();
    std::vector<std::string> clicked;
    int sentSustain = -1, sentPorta = -1, sentChorus = -1;
    then([] { UserClick(item(222)); });   // PAGE 2
    then([&] {
        clicked.push_back(IsDlgButtonChecked(active(), 600) && IsDlgButtonChecked(active(), 601)
                                  && IsDlgButtonChecked(active(), 602)
                              ? "all on"
                              : "not all on");
        forgetWire();
        UserClick(item(602));   // Chorus off
    });
    then([&] {
        const std::vector<std::string> sent = wire();
        clicked.insert(clicked.end(), sent.begin(), sent.end());
        UserClick(item(222));   // PAGE 1
    });
    then([] { UserMenu(active(), 511); });   // Send
    then([&] {
        const auto& vced = TheMachine().simulator().state().vced;
        sentSustain = vced[68];
        sentPorta = vced[69];
        sentChorus = vced[70];
    });
    runProgram();
    EXPECT_EQ(clicked, (std::vector<std::string>{"all on", "F0 43 10 12 46 00 F7"}));
    EXPECT_EQ(sentSustain, 1);
    EXPECT_EQ(sentPorta, 1);
    EXPECT_EQ(sentChorus, 0);
    stored.ch = 0;
    EXPECT_EQ(home.read("VCED.DMP"), Bytes(&stored, sizeof stored));
}

TEST_F(VoiceTest, SendWithMutedOperatorsSendsTheMaskAfterTheVoice)
{
    openVoiceEditor();
    then([] { UserClick(item(164)); });   // OP3 off
    then(forgetWire);
    then([] { UserMenu(active(), 511); });
    std::vector<std::string> sent;
    then([&] { sent = wire(); });
    runProgram();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].substr(0, 11), "F0 43 00 7E");
    EXPECT_EQ(sent[1].substr(0, 11), "F0 43 00 03");
    EXPECT_EQ(sent[2], "F0 43 10 12 5D 0D F7");
    EXPECT_EQ(TheMachine().simulator().state().operatorMask, 0x0D);
}

TEST_F(VoiceTest, PrintBeforeASavePointPrintsTheRecordsNotTheMovedSlider)
{
    WriteProfileString("Wexo", "Printer", "sheet.txt");
    openVoiceEditor();
    then([] { UserScroll(item(108), SB_LINEDOWN, 0); });   // OP1 attack 31 -> 30
    then([] { UserMenu(active(), 508); });
    then([] { UserMenu(active(), 511); });                   // a save point
    then([] { UserMenu(active(), 508); });
    runProgram();
    const std::string sheets = home.read("sheet.txt");
    const std::size_t second = sheets.find("Voice Name", 1);
    ASSERT_NE(second, std::string::npos);
    EXPECT_NE(sheets.substr(0, second).find("AR            :           31"), std::string::npos);
    EXPECT_NE(sheets.substr(second).find("AR            :           30"), std::string::npos);
}

TEST_F(VoiceTest, ValuesOutsideTheListsKeepTheirRecordValue)
{
    VCED damaged = INITIAL_VCED;
    damaged.alg = 9;
    damaged.trps = 60;
    ACED additional = INITIAL_ACED;
    additional.op[3].opw = 12;
    home.write("VCED.DMP", Bytes(&damaged, sizeof damaged));
    home.write("ACED.DMP", Bytes(&additional, sizeof additional));
    openVoiceEditor();
    then([] { EXPECT_EQ(SendMessage(item(194), CB_GETCURSEL, 0, 0), CB_ERR); });
    runProgram();
    EXPECT_EQ(vb.alg, 9);
    EXPECT_EQ(vb.trps, 60);
    EXPECT_EQ(ab.op[3].opw, 12);
}

TEST_F(VoiceTest, ReceiveRefreshesThePageFromTheSynth)
{
    TheMachine().simulator().state().vced[52] = 4;    // ALG 5
    TheMachine().simulator().state().aced[4] = 3;     // OP4's EG shift 12dB
    openVoiceEditor();
    then([] {
        TheMachine().simulator().state().vced[52] = 4;   // the opening sent the page's voice over it
        TheMachine().simulator().state().aced[4] = 3;
        forgetWire();
        UserMenu(active(), 512);
    });
    std::vector<std::string> sent;
    then([&] {
        sent = wire();
        char text[16] = "";
        GetDlgItemText(active(), 194, text, sizeof text);
        EXPECT_STREQ(text, "ALG 5");
        EXPECT_EQ(IsDlgButtonChecked(active(), 185), 1u) << "OP4's 12dB button";
    });
    runProgram();
    ASSERT_EQ(sent.size(), 6u);   // two requests, then the four EG shifts
    EXPECT_EQ(sent[5], "F0 43 10 13 04 03 F7");
}

TEST_F(VoiceTest, FailedReceiveKeepsThePageAndTheVoice)
{
    // The additional data's request is the second of a receive; its answer comes damaged.
    const auto damageAdditionalAnswer = [](const WireLog::Message& message) {
        if (message.size() == 15 && message[12] == 'A' && message[13] == 'E')
            TheMachine().simulator().damageNextAnswer(AnswerDamage::WrongChecksum);
    };
    struct Case {
        const char* fault;
        std::function<void()> cause;
        std::string shown;
    };
    const Case cases[] = {
        {"synth off", [] { TheMachine().simulator().setPowered(false); }, std::string("GetPatch VCED") + NO_ANSWER_HINT},
        {"additional data damaged", [&] { TheMachine().wireLog().setListener(damageAdditionalAnswer); },
         "GetPatch ACED"},
    };
    for (const Case& c : cases) {
        SetUp();
        std::filesystem::remove(home.path() / "VCED.DMP");   // each case starts as the first opening
        std::filesystem::remove(home.path() / "ACED.DMP");
        TheMachine().simulator().state().vced[52] = 4;   // the synth plays another voice when asked
        openVoiceEditor();
        then([] { UserScroll(item(108), SB_LINEDOWN, 0); });   // OP1 attack 31 -> 30, not saved yet
        then([&] {
            TheMachine().simulator().state().vced[52] = 4;
            c.cause();
            forgetWire();
            UserMenu(active(), 512);
        });
        std::vector<std::string> sent;
        then([&] {
            TheMachine().wireLog().setListener(nullptr);
            TheMachine().simulator().setPowered(true);
            sent = wire();
            EXPECT_EQ(GetScrollPos(item(108), SB_CTL), 1) << c.fault << ": the move stays on the page";
            EXPECT_EQ(Bytes(&vb, sizeof vb), Bytes(&INITIAL_VCED, sizeof vb)) << c.fault << ": the voice as it was";
            EXPECT_EQ(Bytes(&ab, sizeof ab), Bytes(&INITIAL_ACED, sizeof ab)) << c.fault;
        });
        runProgram();
        ASSERT_FALSE(TheHeadlessBackend().boxes().empty()) << c.fault;
        EXPECT_EQ(TheHeadlessBackend().boxes().back().text, c.shown) << c.fault;
        for (const std::string& message : sent)
            EXPECT_NE(message.substr(0, 8), "F0 43 10") << c.fault << ": nothing sent back";
        EXPECT_EQ(vb.alg, 7) << c.fault << ": closing saved the page, not the synth's voice";
        EXPECT_EQ(vb.op[3].ar, 30) << c.fault;
    }
}

TEST_F(VoiceTest, TypedReadoutsMoveTheirSlidersAndSendOneChangeEach)
{
    struct Case {
        const char* what;
        int readout;
        int slider;
        const char* typed;
        bool enter;                  // Enter, else the focus goes back to the page
        std::vector<std::string> sent;
        const char* shown;
        int position;
    };
    const Case cases[] = {
        {"OP1 output level", 608, 117, "45", true, {"F0 43 10 12 31 2D F7"}, "45", 54},
        {"OP1 detune below its range", 602, 107, "-9", false, {"F0 43 10 12 33 00 F7"}, "-3", 6},
        {"OP4 attack above its range", 630, 177, "77", true, {"F0 43 10 12 00 1F F7"}, "31", 0},
        {"feedback", 637, 225, " 6", false, {"F0 43 10 12 35 06 F7"}, "6", 6},
        {"no number", 603, 108, "fast", true, {}, "31", 0},
    };
    openVoiceEditor();
    then(forgetWire);
    for (const Case& c : cases) {
        then([&c] { UserFocus(item(c.readout)); });
        then([&c] { UserType(item(c.readout), c.typed); });
        then([&c] {
            if (c.enter)
                UserKey(active(), VK_RETURN);
            else
                UserFocus(active());
        });
        then([&c] {
            EXPECT_EQ(wire(), c.sent) << c.what;
            char text[READOUT_TEXT] = "";
            GetDlgItemText(active(), c.readout, text, sizeof text);
            EXPECT_STREQ(text, c.shown) << c.what;
            EXPECT_EQ(GetScrollPos(item(c.slider), SB_CTL), c.position) << c.what;
            EXPECT_EQ(WindowManager::instance().find(active())->templateName, "VOICE1") << c.what << ": Enter stays";
        });
    }
    then([] {   // a frequency typed: the page does for it all a move does
        UserFocus(item(600));
        UserType(item(600), "4");
    });
    then([] { UserKey(active(), VK_RETURN); });
    std::string frequency;
    then([&] {
        char text[16] = "";
        GetDlgItemText(active(), 103, text, sizeof text);
        frequency = text;
    });
    runProgram();
    EXPECT_EQ(frequency, " 1.00");
    EXPECT_EQ(vb.op[3].out, 45) << "closing took the typed level";
}

// Tab goes operator by operator, each readout right after its slider, the frequency and the EG shift,
// then to the voice-wide controls, and round.
TEST_F(VoiceTest, TabGoesOperatorByOperatorEachReadoutAfterItsSlider)
{
    const std::vector<int> expected = {
        105, 104, 106, 101, 600, 102, 601, 107, 602, 108, 603, 109, 604, 110, 605, 111, 606, 112, 607, 117, 608, 103,
        113, 114, 115, 116, 118,
        128, 127, 129, 124, 609, 125, 610, 130, 611, 131, 612, 132, 613, 133, 614, 134, 615, 135, 616, 140, 617, 126,
        136, 137, 138, 139, 141,
        151, 150, 152, 147, 618, 148, 619, 153, 620, 154, 621, 155, 622, 156, 623, 157, 624, 158, 625, 163, 626, 149,
        159, 160, 161, 162, 164,
        174, 173, 175, 170, 627, 171, 628, 176, 629, 177, 630, 178, 631, 179, 632, 180, 633, 181, 634, 186, 635, 172,
        182, 183, 184, 185, 187,
        194, 224, 195, 201, 636, 225, 637, 222,
    };
    std::vector<int> forward;
    std::vector<int> backward;
    openVoiceEditor();
    then([&] { forward.push_back(GetDlgCtrlID(GetFocus())); });
    for (std::size_t k = 1; k <= expected.size(); ++k) {
        then([] { UserTab(active(), false); });
        then([&] { forward.push_back(GetDlgCtrlID(GetFocus())); });
    }
    for (int k = 0; k < 3; ++k) {
        then([] { UserTab(active(), true); });
        then([&] { backward.push_back(GetDlgCtrlID(GetFocus())); });
    }
    runProgram();
    std::vector<int> round = expected;
    round.push_back(expected.front());
    EXPECT_EQ(forward, round);
    EXPECT_EQ(backward, (std::vector<int>{222, 637, 225}));
}

// The keys on a focused slider and the wheel over one send what the mouse
// sends for the same move: the value after each step, then once more at the
// end of the run; up is more on the vertical and the horizontal sliders.
TEST_F(VoiceTest, SliderKeysAndWheelSendWhatTheMouseSends)
{
    struct Case {
        const char* what;
        int slider;
        std::function<void(HWND)> input;
        std::vector<std::string> sent;
        int position;
    };
    const auto key = [](WPARAM vk, int presses = 1) {
        return [vk, presses](HWND bar) {
            for (int k = 0; k < presses; ++k)
                UserSliderKey(bar, vk, true);
            UserSliderKey(bar, vk, false);
        };
    };
    const auto wheel = [](int notches) { return [notches](HWND bar) { UserWheel(bar, notches); }; };
    // OP1's attack rate: vertical, 31 at the top; the reverb rate: horizontal, 0..7 from the left, at 5.
    const std::string ar30 = "F0 43 10 12 27 1E F7", ar31 = "F0 43 10 12 27 1F F7";
    const Case cases[] = {
        {"down lowers AR", 108, key(VK_DOWN), {ar30, ar30}, 1},
        {"up raises AR", 108, key(VK_UP), {ar31, ar31}, 0},
        {"home takes AR to 0", 108, key(VK_HOME), {"F0 43 10 12 27 00 F7", "F0 43 10 12 27 00 F7"}, 31},
        {"page up raises AR by 3", 108, key(VK_PRIOR), {"F0 43 10 12 27 03 F7", "F0 43 10 12 27 03 F7"}, 28},
        {"end takes AR to 31", 108, key(VK_END), {ar31, ar31}, 0},
        {"down held for two repeats", 108, key(VK_DOWN, 3),
         {ar30, "F0 43 10 12 27 1D F7", "F0 43 10 12 27 1C F7", "F0 43 10 12 27 1C F7"}, 3},
        {"wheel up raises AR", 108, wheel(1), {"F0 43 10 12 27 1D F7", "F0 43 10 12 27 1D F7"}, 2},
        {"wheel up raises the reverb", 201, wheel(1), {"F0 43 10 13 14 06 F7", "F0 43 10 13 14 06 F7"}, 6},
        {"wheel down two notches", 201, wheel(-2),
         {"F0 43 10 13 14 05 F7", "F0 43 10 13 14 04 F7", "F0 43 10 13 14 04 F7"}, 4},
        {"up raises the reverb", 201, key(VK_UP), {"F0 43 10 13 14 05 F7", "F0 43 10 13 14 05 F7"}, 5},
        {"left lowers it", 201, key(VK_LEFT), {"F0 43 10 13 14 04 F7", "F0 43 10 13 14 04 F7"}, 4},
        {"end takes it to 7", 201, key(VK_END), {"F0 43 10 13 14 07 F7", "F0 43 10 13 14 07 F7"}, 7},
        {"page down lowers it one (a page of 0)", 201, key(VK_NEXT),
         {"F0 43 10 13 14 06 F7", "F0 43 10 13 14 06 F7"}, 6},
        {"home takes it to 0", 201, key(VK_HOME), {"F0 43 10 13 14 00 F7", "F0 43 10 13 14 00 F7"}, 0},
    };
    openVoiceEditor();
    then(forgetWire);
    for (const Case& c : cases) {
        then([&c] { c.input(item(c.slider)); });
        then([&c] {
            EXPECT_EQ(wire(), c.sent) << c.what;
            EXPECT_EQ(GetScrollPos(item(c.slider), SB_CTL), c.position) << c.what;
        });
    }
    // The keys and the wheel, one after the other on one slider, are one step to undo.
    then([] { UserDialogKey(active(), 'Z', FCONTROL, KeyMotion::Press, false); });
    then([] { UserDialogKey(active(), 'Z', FCONTROL, KeyMotion::Release, false); });
    then([] { EXPECT_EQ(wire(), (std::vector<std::string>{"F0 43 10 13 14 05 F7"})) << "the reverb as it was"; });
    then([] { UserDialogKey(active(), 'Z', FCONTROL, KeyMotion::Press, false); });
    then([] { UserDialogKey(active(), 'Z', FCONTROL, KeyMotion::Release, false); });
    then([&ar31] { EXPECT_EQ(wire(), (std::vector<std::string>{ar31})) << "the attack rate as it was"; });
    runProgram();
}

// The wheel over the algorithm box that has no focus leaves the voice alone; with the focus it turns a line a notch.
TEST_F(VoiceTest, WheelTurnsTheAlgorithmOnlyWhileItsBoxHasTheFocus)
{
    int shown = -1;
    openVoiceEditor();
    then(forgetWire);
    then([] { UserWheel(item(194), 1); });
    then([] { UserWheel(item(194), -1); });
    then([&] {
        EXPECT_TRUE(wire().empty());
        shown = static_cast<int>(SendDlgItemMessage(active(), 194, CB_GETCURSEL, 0, 0));
        UserFocus(item(194));
    });
    then([] { UserWheel(item(194), 1); });
    then([&] {
        EXPECT_EQ(wire(), (std::vector<std::string>{"F0 43 10 12 34 06 F7"}));
        EXPECT_EQ(SendDlgItemMessage(active(), 194, CB_GETCURSEL, 0, 0), shown - 1);
    });
    runProgram();
    EXPECT_EQ(shown, 7) << "ALG 8 as the voice has it";
    EXPECT_EQ(vb.alg, 6);
}

// The title names the file Save Bank writes next, whichever command made it
// the bank's file (or left the bank without one).
TEST_F(VoiceTest, TheTitleNamesTheBankFileSaveBankWrites)
{
    const auto fileInTitle = [] {
        char text[200] = "";
        GetWindowText(active(), text, sizeof text);
        const std::string title = text;
        const std::string head = "TX81Z - Voice Editor  ";
        return title.substr(head.size(), title.find(" [") - head.size());
    };
    const auto saveAs = [](const char* name) {
        then([] { UserMenu(active(), 505); });
        then([name] { UserType(item(102), name); });
        then([] { UserClick(item(IDOK)); });
    };
    std::vector<std::string> titles;
    openVoiceEditor();
    TheHeadlessBackend().queueAnswer(IDOK);    // New Bank: Are You Sure?
    then([] { UserMenu(active(), 501); });
    then([] { UserClick(item(IDOK)); });       // the bank list
    then([&] { titles.push_back(fileInTitle()); });
    saveAs("first");
    then([&] { titles.push_back(fileInTitle()); });
    saveAs("second");
    then([&] {
        titles.push_back(fileInTitle());
        std::filesystem::remove(home.file("first.VCE"));
        std::filesystem::remove(home.file("second.VCE"));
        UserMenu(active(), 506);               // Save Bank
    });
    then([&] {
        EXPECT_FALSE(std::filesystem::exists(home.file("first.VCE")));
        EXPECT_TRUE(std::filesystem::exists(home.file("second.VCE")));
        UserMenu(active(), 514);               // Receive Bank
    });
    then([] { UserClick(item(IDOK)); });
    then([&] {
        titles.push_back(fileInTitle());
        UserMenu(active(), 502);               // Open Bank, then Cancel in its list
    });
    then([] { UserType(item(102), "second.VCE"); });
    then([] { UserClick(item(IDOK)); });
    then([] { UserClick(item(IDCANCEL)); });
    then([&] { titles.push_back(fileInTitle()); });
    runProgram();
    EXPECT_EQ(titles, (std::vector<std::string>{"", "first.VCE", "second.VCE", "", "second.VCE"}));
}

namespace {

std::string TextOf(int id)
{
    char text[32] = "";
    GetDlgItemText(GetActiveWindow(), id, text, sizeof text);
    return text;
}

} // namespace

// A frequency typed into an operator's frequency box, as the display writes it: the nearest the operator can
// take goes out as the parameter changes of its controls, the controls follow, and it is one step to undo.
TEST_F(VoiceTest, AFrequencyTypedIntoItsBoxChoosesTheNearestTheOperatorCanTake)
{
    openVoiceEditor();
    std::vector<std::string> ratio, fixedFrequency, nothing;
    std::string ratioShown, fixedShown, restored;
    int coarsePosition = -1, coarseAfterUndo = -1;
    then([] { forgetWire(); });
    typeInto(103, "2.00");   // OP1, ratio mode
    then([&] {
        ratio = wire();
        ratioShown = TextOf(103);
        coarsePosition = GetScrollPos(item(101), SB_CTL);
        UserClick(item(128));   // OP2 fixed
    });
    then([] { forgetWire(); });
    typeInto(126, "440 Hz");
    then([&] {
        fixedFrequency = wire();
        fixedShown = TextOf(126);
    });
    typeInto(126, "loud");
    then([&] {
        nothing = wire();
        restored = TextOf(126);
        UserDialogKey(active(), 'Z', FCONTROL, KeyMotion::Press, false);   // the 440 Hz
    });
    then([] { UserDialogKey(active(), 'Z', FCONTROL, KeyMotion::Press, false); });   // OP2 fixed
    then([] { UserDialogKey(active(), 'Z', FCONTROL, KeyMotion::Press, false); });   // the 2.00
    then([&] { coarseAfterUndo = TheMachine().simulator().state().vced[50]; });
    runProgram();
    EXPECT_EQ(ratio, std::vector<std::string>{"F0 43 10 12 32 08 F7"}) << "OP1's coarse 8: ratio 2.00, its fine stays 0";
    EXPECT_EQ(ratioShown, " 2.00");
    EXPECT_EQ(coarsePosition, 63 - 8) << "the falling slider follows";
    // OP2 from range 0 and coarse 25: 440 Hz is 220 x 2, range 1, coarse 52, fine 12.
    EXPECT_EQ(fixedFrequency, (std::vector<std::string>{"F0 43 10 13 06 01 F7", "F0 43 10 12 18 34 F7",
                                                        "F0 43 10 13 07 0C F7"}));
    EXPECT_EQ(fixedShown, "  440Hz");
    EXPECT_TRUE(nothing.empty());
    EXPECT_EQ(restored, "  440Hz");
    EXPECT_EQ(coarseAfterUndo, 36) << "each typed frequency was one step";
    EXPECT_EQ(vb.op[3].freq, 36);
}

TEST_F(VoiceTest, OperatorOneHasItsEgShiftOnPageOneLikeTheOthers)
{
    openVoiceEditor();
    std::vector<std::string> sent;
    then([] {
        forgetWire();
        UserClick(item(115));   // 24dB
    });
    then([&] { sent = wire(); });
    runProgram();
    EXPECT_EQ(sent, std::vector<std::string>{"F0 43 10 13 13 02 F7"}) << "ACED parameter 19: OP1's EG shift";
    EXPECT_EQ(ab.op[3].egsft, 2);
}
