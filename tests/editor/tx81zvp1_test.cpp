// Tests of voice page 1: dump files at opening and closing, what Send sends, printing before a save point, damaged records.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>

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
