// Tests of performance page 1: the first opening, damaged records kept, the eight-note rule, the voice box, the name, the refreshes.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "perf_fixture.h"

namespace {

int Id(int instrument, int first) { return first + 11 * instrument; }   // instrument 0..7
constexpr int VOICE = 110, NOTES = 111, CHANEL = 112, VOLUME = 120;

// The named dump of a performance edit buffer as the editor sends it.
std::string PerformanceDump(const PCED& record)
{
    std::string hex = "F0 43 00 7E 00 78 4C 4D 20 20 38 39 37 36 50 45";
    int sum = 0x4C + 0x4D + 0x20 + 0x20 + 0x38 + 0x39 + 0x37 + 0x36 + 0x50 + 0x45;
    char two[4];
    for (unsigned char byte : PerfBytes(record)) {
        std::snprintf(two, sizeof two, " %02X", byte);
        hex += two;
        sum += byte;
    }
    std::snprintf(two, sizeof two, " %02X", -sum & 0x7F);
    return hex + two + " F7";
}

TEST_F(PerfTest, FirstOpeningWithoutDumpSendsTheAllZeroRecordAndClosingWritesIt)
{
    openPerfEditor();
    std::vector<std::string> sent;
    then([&] {
        sent = wire();
        EXPECT_EQ(shown(Id(0, VOICE)), "I01");
        EXPECT_EQ(shown(Id(7, CHANEL)), "1");
        EXPECT_EQ(shown(Id(3, NOTES)), "0");
        EXPECT_EQ(shown(ID_PERF_NAME), "");
        EXPECT_EQ(IsDlgButtonChecked(active(), ID_EFFECT_OFF), 1u);
    });
    runProgram();
    EXPECT_EQ(sent, (std::vector<std::string>{PerformanceDump(PCED{})}));
    EXPECT_EQ(dumpFile(), std::string(110, '\0'));
    EXPECT_EQ(TheMachine().simulator().state().pced, decltype(Tx81zState::pced){});
}

// A record with every kind of byte no control can show: each comes back as it was.
PCED Damaged()
{
    PCED record = DefaultPerformance();
    record.i[0].Notes = 9;
    record.i[1].Notes = 15;
    record.i[0].VoiceH = 1;
    record.i[0].VoiceL = 40;               // voice number 168
    record.i[1].VoiceH = 2;
    record.i[2].VoiceL = static_cast<char>(200);
    record.i[3].Chanel = 17;
    record.i[4].Chanel = 31;
    record.i[5].LFO = 9;
    record.i[6].Out = 4;
    record.i[7].uTune = 5;
    record.i[2].Detune = static_cast<char>(200);
    record.i[3].Volume = static_cast<char>(150);
    record.i[4].LimitL = static_cast<char>(128);
    record.i[5].LimitH = static_cast<char>(0xFF);
    record.i[6].Nshift = 49;
    record.uTuneTable = 13;
    record.Assign = 3;
    record.Effect = 4;
    record.uTuneKey = 12;
    return record;
}

TEST_F(PerfTest, UnchangedRecordsComeBackByteForByteThroughBothPagesAndThePrint)
{
    PCED allOnes;
    std::memset(&allOnes, 0xFF, sizeof allOnes);
    const struct {
        const char* label;
        PCED record;
        const char* printed;   // a line of its sheet
    } cases[] = {{"default", DefaultPerformance(), "Voice No.     :   I01   I02"},
                 {"damaged", Damaged(), "Max Notes     :     9    15     1"},
                 {"all 0xFF", allOnes, "Max Notes     :   255   255"}};
    for (const auto& c : cases) {
        SetUp();
        WriteProfileString("Wexo", "Printer", "sheet.txt");
        std::filesystem::remove(home.path() / "sheet.txt");
        writeDump(c.record);
        openPerfEditor();
        then(forgetWire);
        then([] { UserClick(item(ID_PERF_PAGE)); });
        then([] { UserClick(item(ID_PERF_PAGE)); });   // "Page 1" closes page 2
        then([] { UserMenu(active(), 508); });
        std::vector<std::string> sent;
        then([&] { sent = wire(); });
        runProgram();
        EXPECT_EQ(dumpFile(), bytes(c.record)) << c.label;
        EXPECT_TRUE(sent.empty()) << c.label << ": building the pages sends nothing";
        const std::string sheet = home.read("sheet.txt");
        ASSERT_GE(sheet.size(), 10u) << c.label;
        EXPECT_EQ(sheet.substr(sheet.size() - 10), "------\r\n\r\n") << c.label << ": a whole sheet";
        EXPECT_NE(sheet.find(c.printed), std::string::npos) << c.label;
    }
}

TEST_F(PerfTest, AChannelOutsideTheListShowsNoChoiceAndSendsNothing)
{
    PCED record = DefaultPerformance();
    record.i[0].Chanel = 20;
    writeDump(record);
    openPerfEditor();
    then([] {
        EXPECT_EQ(SendMessage(item(Id(0, CHANEL)), CB_GETCURSEL, 0, 0), CB_ERR);
        forgetWire();
        UserSelect(item(Id(0, CHANEL)), 40, false);   // a line the box does not have
    });
    std::vector<std::string> sent;
    then([&] { sent = wire(); });
    runProgram();
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(p.i[0].Chanel, 20);
}

TEST_F(PerfTest, TheNotesOfAllInstrumentsNeverExceedEight)
{
    const struct {
        const char* label;
        std::vector<int> notes;   // instruments 1.. before the choice
        int chosen;               // the line chosen for instrument 2
        int kept;                 // what instrument 2's box then holds and sends
        bool told;
    } cases[] = {
        {"within eight", {4, 0}, 4, 4, false},
        {"over eight", {5, 0}, 6, 3, true},
        {"instrument 1 at 8", {8, 0}, 3, 0, true},
        {"the others above 8", {8, 0, 4}, 2, 0, true},
    };
    for (const auto& c : cases) {
        SetUp();
        PCED record = DefaultPerformance();
        for (int k = 0; k < 8; ++k)
            record.i[k].Notes = static_cast<char>(k < static_cast<int>(c.notes.size()) ? c.notes[k] : 0);
        writeDump(record);
        openPerfEditor();
        then(forgetWire);
        then([&] { UserSelect(item(Id(1, NOTES)), c.chosen, false); });
        std::vector<std::string> sent;
        std::string box;
        then([&] {
            sent = wire();
            box = shown(Id(1, NOTES));
        });
        runProgram();
        EXPECT_EQ(sent, (std::vector<std::string>{PerfChange(12, c.kept)})) << c.label;
        EXPECT_EQ(box, std::to_string(c.kept)) << c.label;
        EXPECT_EQ(boxTexts(), c.told ? std::vector<std::string>{"Too many notes selected!"}
                                     : std::vector<std::string>{})
            << c.label;
        EXPECT_EQ(p.i[1].Notes, c.kept) << c.label;
    }
}

TEST_F(PerfTest, TheVoiceBoxShowsAndSendsVoiceNumbersAbove127)
{
    PCED record = DefaultPerformance();
    record.i[0].VoiceH = 1;
    record.i[0].VoiceL = 31;
    writeDump(record);
    openPerfEditor();
    std::string first;
    std::vector<std::string> sent;
    then([&] {
        first = shown(Id(0, VOICE));
        forgetWire();
        UserSelect(item(Id(2, VOICE)), 127, false);
    });
    then([&] { sent = wire(); });
    runProgram();
    EXPECT_EQ(first, "D32 Efem Toms ");
    EXPECT_EQ(sent, (std::vector<std::string>{PerfChange(25, 0), PerfChange(26, 127)}));
    EXPECT_EQ(p.i[0].VoiceH, 1);
    EXPECT_EQ(p.i[0].VoiceL, 31);
    EXPECT_EQ(p.i[2].VoiceH, 0);
    EXPECT_EQ(p.i[2].VoiceL, 127);
}

TEST_F(PerfTest, TheTypedNameIsStoredPaddedAndSentWhole)
{
    const struct {
        std::string typed;
        std::string stored;
    } cases[] = {{"X", "X         "}, {"A\xE9" "B\x7F", "A B\x7F      "}, {"Long Name Here", "Long Name "}};
    for (const auto& c : cases) {
        SetUp();
        openPerfEditor();
        then(forgetWire);
        typeInto(ID_PERF_NAME, c.typed);
        std::vector<std::string> sent;
        then([&] { sent = wire(); });
        runProgram();
        std::vector<std::string> expected;
        for (int k = 0; k < 10; ++k)
            expected.push_back(PerfChange(100 + k, static_cast<unsigned char>(c.stored[k])));
        EXPECT_EQ(sent, expected) << c.typed;
        EXPECT_EQ(std::string(p.PerfName, 10), c.stored) << c.typed;
    }
}

TEST_F(PerfTest, ReceiveShowsTheSynthsPerformanceAndSendsOnlyItsEffect)
{
    openPerfEditor();
    then([] { UserFocus(item(ID_PERF_NAME)); });   // the name box keeps the focus while the page refreshes
    then([] {
        auto& synth = TheMachine().simulator().state().pced;
        synth[98] = 2;                                          // Pan
        std::memcpy(synth.data() + 100, "FROM SYNTH", 10);
        forgetWire();
        UserMenu(active(), 512);
    });
    std::vector<std::string> sent;
    then([&] {
        sent = wire();
        EXPECT_EQ(shown(ID_PERF_NAME), "FROM SYNTH");
        EXPECT_EQ(IsDlgButtonChecked(active(), ID_EFFECT_OFF + 2), 1u);
    });
    runProgram();
    ASSERT_EQ(sent.size(), 2u) << "the request, then the effect; not the name the page put in its box";
    EXPECT_EQ(sent[1], PerfChange(98, 2));
    EXPECT_EQ(std::string(p.PerfName, 10), "FROM SYNTH");
}

TEST_F(PerfTest, AFailedReceiveKeepsThePageAndTheRecord)
{
    writeDump(DefaultPerformance());
    openPerfEditor();
    then([] { UserScroll(item(Id(0, VOLUME)), SB_LINEUP, 0); });   // 99 -> 98, not saved yet
    then([] {
        TheMachine().simulator().damageNextAnswer(AnswerDamage::WrongChecksum);
        forgetWire();
        UserMenu(active(), 512);
    });
    std::vector<std::string> sent;
    then([&] {
        sent = wire();
        EXPECT_EQ(GetScrollPos(item(Id(0, VOLUME)), SB_CTL), 98);
        EXPECT_EQ(bytes(p), bytes(DefaultPerformance()));
    });
    runProgram();
    EXPECT_EQ(sent.size(), 1u) << "the request only";
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{"GetPatch PCED"}));
    EXPECT_EQ(p.i[0].Volume, 98);
}

TEST_F(PerfTest, ReceiveBankShowsAndSendsThePerformanceChosen)
{
    openPerfEditor();
    then([] {
        forgetWire();
        UserMenu(active(), 514);
    });
    then([] { UserSelect(item(101), 4, false); });
    then([] { UserClick(item(IDOK)); });
    std::vector<std::string> sent;
    then([&] {
        sent = wire();
        EXPECT_EQ(shown(ID_PERF_NAME), "SIM PRF 05");
    });
    runProgram();
    ASSERT_EQ(sent.size(), 4u);   // the request, the entry heard when clicked, the performance, its effect
    EXPECT_EQ(sent[1], sent[2]) << "the performance clicked is the one chosen";
    EXPECT_EQ(sent[2].substr(0, 17), "F0 43 00 7E 00 78");
    EXPECT_EQ(std::string(p.PerfName, 10), "SIM PRF 05");
    EXPECT_EQ(perf_librarian::curr_perf, 4);
}

TEST_F(PerfTest, DiagramTakesThePageIntoTheRecordAndPrintDoesNot)
{
    WriteProfileString("Wexo", "Printer", "sheet.txt");
    writeDump(DefaultPerformance());
    openPerfEditor();
    then([] { UserScroll(item(Id(0, VOLUME)), SB_LINEUP, 0); });   // 99 -> 98
    then([] { UserMenu(active(), 508); });
    then([] { EXPECT_EQ(p.i[0].Volume, 99); });
    then([] { UserMenu(active(), 590); });
    then([] {
        EXPECT_EQ(p.i[0].Volume, 98);
        forgetWire();
        UserRightClick(active(), 20, 20);
    });
    std::vector<std::string> sent;
    then([&] { sent = wire(); });
    runProgram();
    EXPECT_NE(home.read("sheet.txt").find("Volume        :    99    99"), std::string::npos);
    EXPECT_TRUE(sent.empty()) << "a right click does nothing";
}

TEST_F(PerfTest, ClosingWithTheFocusInTheNameBoxDoesNotSendTheNameAtTheNextOpening)
{
    openPerfEditor();
    then([] { UserFocus(item(ID_PERF_NAME)); });
    then([] { UserType(item(ID_PERF_NAME), "Kept"); });
    then([] { UserKey(active(), VK_ESCAPE); });   // closes with the focus still in the box
    openPerfEditor();
    std::vector<std::string> sent;
    then([&] {
        forgetWire();
        UserMenu(active(), 501);
    });
    then([] { UserClick(item(IDOK)); });   // the bank list of the new bank
    then([&] { sent = wire(); });
    TheHeadlessBackend().queueAnswer(IDOK);
    runProgram();
    ASSERT_EQ(sent.size(), 2u) << "the new performance and its effect, no name";
    EXPECT_EQ(std::string(p.PerfName, 10), "INIT-INIT!");
}

}  // namespace

TEST_F(PerfTest, ATypedDetuneTakesEnterWithoutOpeningPageTwo)
{
    openPerfEditor();
    then(forgetWire);
    then([] { UserFocus(GetDlgItem(active(), 602)); });   // instrument 2's detune
    then([] { UserType(GetDlgItem(active(), 602), "+9"); });
    then([] { UserKey(active(), VK_RETURN); });            // the default button is "Page 2"
    std::vector<std::string> sent;
    std::string readout, open;
    then([&] {
        sent = wire();
        readout = shown(602);
        open = WindowManager::instance().find(active())->templateName;
    });
    runProgram();
    EXPECT_EQ(sent, (std::vector<std::string>{"F0 43 10 10 12 0E F7"}));   // parameter 12 + 6, detune +7
    EXPECT_EQ(readout, "+7");
    EXPECT_EQ(open, "PERF1");
    EXPECT_EQ(p.i[1].Detune, 14);
}
