// Tests of the voice sheet: the whole text for the default voice, column order, damaged values, appending.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "headless_backend.h"

#include "initvoice.h"
#include "profile.h"
#include "scratch_dir.h"
#include "tx81zvpr.h"

namespace {

// The sheet of the default voice, with the line ends the printer gets.
constexpr const char* DEFAULT_SHEET =
    "Voice Name    : DEFAULTORG\r\n\r\n"
    "Algorithm     : 7\r\n"
    "Feedback      : 3\r\n"
    "Frequency     :        12.00         8.00         2.00        12.00\r\n"
    "Osc.Wave      :            2            4            2            3\r\n"
    "Detune        :            2            2            4            4\r\n"
    "Out level     :           90           90           90           90\r\n"
    "\r\n\r\n[ENVELOPE GENERATOR]\r\n"
    "AR            :           31           31           31           31\r\n"
    "D1R           :            0            0            0            0\r\n"
    "D1L           :           15           15           15           15\r\n"
    "D2R           :            0            0            0            0\r\n"
    "RR            :            9            9            9            9\r\n"
    "EG Shift      :         96dB         96dB         96dB         96dB\r\n"
    "\r\n\r\n[SCALING]\r\n"
    "Rate          :            0            0            0            0\r\n"
    "Level         :            0            0            0            0\r\n"
    "\r\n\r\n[SENSITIVITY]\r\n"
    "Pitch         : 6\r\n"
    "Amplitude     : 1\r\n"
    "              :           ON           ON           ON           ON\r\n"
    "EG bias       :            0            0            0            0\r\n"
    "Key veloc     :            0            0            0            0\r\n"
    "\r\n\r\n[LFO]\r\n"
    "Wave          : 2\r\n"
    "Speed         : 36\r\n"
    "Delay         : 15\r\n"
    "P Mod Depth   : 0\r\n"
    "A Mod Depth   : 20\r\n"
    "Sync          : 1\r\n"
    "\r\n\r\n[FUNCTION]\r\n"
    "Mode          : POLY\r\n"
    "P Bend Range  : 0\r\n"
    "Portamento    : 0\r\n"
    "PortamentoTime: 0\r\n"
    "FC Volume     : 0\r\n"
    "FC Pitch      : 0\r\n"
    "FC Amplitude  : 0\r\n"
    "MW Pitch      : 0\r\n"
    "MW Amplitude  : 0\r\n"
    "BC Pitch      : 0\r\n"
    "BC Amplitutde : 0\r\n"
    "BC Pitch Bias : 0\r\n"
    "BC EG Bias    : 0\r\n"
    "Middle C      : C3\r\n"
    "Reverb Rate   : 5\r\n"
    "------\r\n\r\n";

class VoiceSheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WriteProfileString("Wexo", "Printer", "sheet.txt");
        TheHeadlessBackend().clearBoxes();
    }
    std::string print(VCED v, ACED a)
    {
        VoicePrint(&v, &a);
        return home.read("sheet.txt");
    }
    ScratchDir home;
};

} // namespace

TEST_F(VoiceSheetTest, DefaultVoiceSheet)
{
    EXPECT_EQ(print(INITIAL_VCED, INITIAL_ACED), DEFAULT_SHEET);
}

TEST_F(VoiceSheetTest, TwoPrintsAppendTwoSheets)
{
    print(INITIAL_VCED, INITIAL_ACED);
    EXPECT_EQ(print(INITIAL_VCED, INITIAL_ACED), std::string(DEFAULT_SHEET) + DEFAULT_SHEET);
}

TEST_F(VoiceSheetTest, ColumnsRunFromOperator1To4)
{
    VCED v = INITIAL_VCED;
    ACED a = INITIAL_ACED;
    v.op[3].ar = 1;    // OP1
    v.op[1].ar = 2;    // OP2
    v.op[2].ar = 3;    // OP3
    v.op[0].ar = 4;    // OP4
    a.op[3].egsft = 3;
    v.trps = 0;
    v.mo = 1;
    const std::string sheet = print(v, a);
    EXPECT_NE(sheet.find("AR            :            1            2            3            4\r\n"), std::string::npos);
    EXPECT_NE(sheet.find("EG Shift      :         12dB         96dB         96dB         96dB\r\n"),
              std::string::npos);
    EXPECT_NE(sheet.find("Middle C      : C1\r\n"), std::string::npos);
    EXPECT_NE(sheet.find("Mode          : MONO\r\n"), std::string::npos);
}

TEST_F(VoiceSheetTest, DamagedValuesPrintAsNumbers)
{
    VCED v = INITIAL_VCED;
    ACED a = INITIAL_ACED;
    a.op[3].egsft = 9;
    v.op[3].ame = 5;
    const std::string sheet = print(v, a);
    EXPECT_NE(sheet.find("EG Shift      :            9         96dB"), std::string::npos);
    EXPECT_NE(sheet.find("              :            5           ON"), std::string::npos);
}

TEST_F(VoiceSheetTest, ASheetThatDoesNotGetThereSaysSo)
{
    VCED v = INITIAL_VCED;
    ACED a = INITIAL_ACED;
    WriteProfileString("Wexo", "Printer", "no-such-dir/sheet.txt");
    VoicePrint(&v, &a);
    EXPECT_FALSE(std::filesystem::exists(home.file("no-such-dir")));

    WriteProfileString("Wexo", "Printer", "small.txt");
    std::signal(SIGXFSZ, SIG_IGN);   // a file-size limit stands for a full disk
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    rlimit small = before;
    small.rlim_cur = 100;
    setrlimit(RLIMIT_FSIZE, &small);
    VoicePrint(&v, &a);
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, SIG_DFL);

    std::vector<std::string> shown;
    for (const RecordedBox& box : TheHeadlessBackend().boxes())
        shown.push_back(box.caption + ": " + box.text);
    EXPECT_EQ(shown, (std::vector<std::string>{"Error Situation: Cannot print to no-such-dir/sheet.txt",
                                               "Error Situation: Cannot print to small.txt"}));
}
