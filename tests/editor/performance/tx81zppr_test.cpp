// Tests of the performance sheet: the whole text for the default performance, boundary values, damaged bytes, appending.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include "headless_backend.h"
#include "profile.h"
#include "scratch_dir.h"
#include "tx81zbkp.h"
#include "tx81zppr.h"

namespace {

// The sheet of the default performance, with the line ends the printer gets.
constexpr const char* DEFAULT_SHEET =
    "Performance   : INIT-INIT!\r\n\r\n"
    "Assign Mode   : Normal\r\n"
    "Instrument    :     1     2     3     4     5     6     7     8\r\n"
    "Max Notes     :     1     1     1     1     1     1     1     1\r\n"
    "Voice No.     :   I01   I02   I03   I04   I05   I06   I07   I08\r\n"
    "ReceiveChannel:     1     2     3     4     5     6     7     8\r\n"
    "Limit/L       :   C-2   C-2   C-2   C-2   C-2   C-2   C-2   C-2\r\n"
    "Limit/H       :    G8    G8    G8    G8    G8    G8    G8    G8\r\n"
    "Detune        :     0     0     0     0     0     0     0     0\r\n"
    "Note Shift    :     0     0     0     0     0     0     0     0\r\n"
    "Volume        :    99    99    99    99    99    99    99    99\r\n"
    "Out assign    :  I II  I II  I II  I II  I II  I II  I II  I II\r\n"
    "LFO Select    :     1     1     1     1     1     1     1     1\r\n"
    "MicroTune     :   off   off   off   off   off   off   off   off \r\n"
    "MicroTune Table : Oct., Key :C \r\n"
    "Effect Select : off\r\n"
    "------\r\n\r\n";

PCED Default()
{
    PMEM bank{};
    init_perf(&bank);
    PCED record{};
    Pmem2Pced(0, &record, &bank);
    return record;
}

class PerfSheetTest : public ::testing::Test {
protected:
    void SetUp() override { WriteProfileString("Wexo", "Printer", "sheet.txt"); }
    std::string print(PCED record)
    {
        PerfPrint(&record);
        return home.read("sheet.txt");
    }
    ScratchDir home;
};

TEST_F(PerfSheetTest, DefaultPerformanceSheet)
{
    EXPECT_EQ(print(Default()), DEFAULT_SHEET);
}

TEST_F(PerfSheetTest, TwoPrintsAppendTwoSheets)
{
    print(Default());
    EXPECT_EQ(print(Default()), std::string(DEFAULT_SHEET) + DEFAULT_SHEET);
}

struct Line {
    const char* label;
    std::function<void(PCED&)> change;
    const char* printed;   // a whole line of the sheet
};

void PrintTo(const Line& line, std::ostream* out) { *out << line.label; }

// The label as a test name: "C#3 and H-2" gives C_sharp_3_and_H_2.
std::string CaseName(const char* label)
{
    std::string name;
    auto separate = [&name] {
        if (!name.empty() && name.back() != '_')
            name += '_';
    };
    for (const char* c = label; *c; ++c) {
        if (std::isalnum(static_cast<unsigned char>(*c))) {
            name += *c;
        } else {
            separate();
            if (*c == '#') {
                name += "sharp";
                separate();
            }
        }
    }
    if (!name.empty() && name.back() == '_')
        name.pop_back();
    return name;
}

class PerfSheetLine : public PerfSheetTest, public testing::WithParamInterface<Line> {};

TEST_P(PerfSheetLine, PrintsTheValueAsTheSheetNamesIt)
{
    PCED record = Default();
    GetParam().change(record);
    EXPECT_NE(print(record).find(GetParam().printed), std::string::npos) << print(record);
}

INSTANTIATE_TEST_SUITE_P(
    Boundaries, PerfSheetLine,
    testing::Values(
        Line{"C#3 and H-2", [](PCED& r) { r.i[0].LimitL = 61; r.i[1].LimitL = 11; },
             "Limit/L       :   C#3   H-2   C-2"},
        Line{"A# and G8", [](PCED& r) { r.i[0].LimitH = 58; }, "Limit/H       :   A#2    G8"},
        Line{"D01 and C01", [](PCED& r) { r.i[0].VoiceH = 1; r.i[0].VoiceL = 0; r.i[1].VoiceL = 96; },
             "Voice No.     :   D01   C01   I03"},
        Line{"D32 and A32", [](PCED& r) { r.i[0].VoiceH = 1; r.i[0].VoiceL = 31; r.i[1].VoiceL = 63; },
             "Voice No.     :   D32   A32"},
        Line{"table 10", [](PCED& r) { r.uTuneTable = 10; }, "MicroTune Table : 9: 1/4 Shift eql, Key :C \r\n"},
        Line{"table 11", [](PCED& r) { r.uTuneTable = 11; }, "MicroTune Table : 10: 1/4 Tone, Key :C \r\n"},
        Line{"table 12 in A#", [](PCED& r) { r.uTuneTable = 12; r.uTuneKey = 10; },
             "MicroTune Table : 11: 1/8 Tone, Key :A# \r\n"},
        Line{"detune and shift ends", [](PCED& r) { r.i[0].Detune = 0; r.i[1].Detune = 14; },
             "Detune        :    -7     7     0"},
        Line{"omni", [](PCED& r) { r.i[0].Chanel = 16; }, "ReceiveChannel:  omni     2"},
        Line{"chord", [](PCED& r) { r.Effect = 3; }, "Effect Select : Chord\r\n"},
        Line{"alternate", [](PCED& r) { r.Assign = 1; }, "Assign Mode   : Alternate\r\n"},
        Line{"vib", [](PCED& r) { r.i[0].LFO = 3; }, "LFO Select    :   vib     1"},
        Line{"off", [](PCED& r) { r.i[1].Out = 0; }, "Out assign    :  I II   off  I II"},
        Line{"on", [](PCED& r) { r.i[2].uTune = 1; }, "MicroTune     :   off   off    on   off"}),
    [](const testing::TestParamInfo<Line>& line) { return CaseName(line.param.label); });

TEST_F(PerfSheetTest, BytesOutsideTheTablesPrintAsNumbersAndNeverReadPastThem)
{
    PCED record = Default();
    record.i[0].VoiceH = 2;                            // voice number 256
    record.i[1].VoiceH = 1;
    record.i[1].VoiceL = 40;                           // 168: no voice
    record.i[2].VoiceL = static_cast<char>(200);       // read as 200, not -56
    record.i[0].Chanel = 31;
    record.i[1].Chanel = static_cast<char>(0xFF);
    record.i[0].LimitL = static_cast<char>(200);
    record.i[0].Notes = 15;
    record.i[0].Volume = static_cast<char>(0xFF);
    record.i[0].Out = 4;
    record.i[0].LFO = static_cast<char>(0x80);
    record.uTuneTable = 13;
    record.uTuneKey = 12;
    record.Effect = static_cast<char>(0xFF);
    const std::string sheet = print(record);
    for (const char* line : {"Voice No.     :   256   168   200   I04",
                             "ReceiveChannel:    31   255     3",
                             "Limit/L       :   200   C-2",
                             "Max Notes     :    15     1",
                             "Volume        :   255    99",
                             "Out assign    :     4  I II",
                             "LFO Select    :   128     1",
                             "MicroTune Table : 13, Key :12 \r\n",
                             "Effect Select : 255\r\n"})
        EXPECT_NE(sheet.find(line), std::string::npos) << line << "\n" << sheet;
}

TEST_F(PerfSheetTest, ASheetThatCannotBeDeliveredSaysSo)
{
    WriteProfileString("Wexo", "Printer", "no-such-dir/sheet.txt");
    TheHeadlessBackend().clearBoxes();
    PCED record = Default();
    PerfPrint(&record);
    ASSERT_EQ(TheHeadlessBackend().boxes().size(), 1u);
    EXPECT_EQ(TheHeadlessBackend().boxes()[0].text, "Cannot print to no-such-dir/sheet.txt");
    EXPECT_FALSE(std::filesystem::exists(home.file("no-such-dir")));
}

TEST_F(PerfSheetTest, VoiceAndNoteNameTheirNumbers)
{
    char s[8];
    EXPECT_STREQ(Voice(s, 0, 0), "I01");
    EXPECT_STREQ(Voice(s, 0, 32), "A01");
    EXPECT_STREQ(Voice(s, 0, 95), "B32");
    EXPECT_STREQ(Voice(s, 1, 31), "D32");
    EXPECT_STREQ(Note1(s, 0), "C-2");
    EXPECT_STREQ(Note1(s, 60), "C3");
    EXPECT_STREQ(Note1(s, 127), "G8");
    EXPECT_STREQ(Note1(s, 128), "128");
}

}  // namespace
