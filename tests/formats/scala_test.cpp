// Scala files: real scales and mappings read and put into the tables, every fault named by its line, and the tables written back.
#include "scala.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

constexpr const char* EDO12 =
    "! 12-edo.scl\n"
    "!\n"
    "12 tone equal temperament\n"
    "12\n"
    "!\n"
    "100.0\n200.\n300.0\n400.0\n500.0\n600.0\n700.0\n800.0\n900.0\n1000.0\n1100.0\n2/1\n";

// 5-limit just intonation in ratios, CRLF line ends, words after the values, a blank description line.
constexpr const char* JUST =
    "! just.scl\r\n"
    "\r\n"
    "   12   \r\n"
    "16/15 minor second\r\n9/8\r\n6/5\r\n5/4\r\n4/3\r\n45/32\r\n3/2 fifth\r\n8/5\r\n5/3\r\n9/5\r\n15/8\r\n2\r\n";

std::string EqualDivisions(int steps)
{
    std::string text = "! " + std::to_string(steps) + "-edo.scl\n" + std::to_string(steps) + " equal divisions\n " +
                       std::to_string(steps) + "\n";
    for (int k = 1; k < steps; ++k) {
        char line[32];
        std::snprintf(line, sizeof line, " %.5f\n", 1200.0 * k / steps);
        text += line;
    }
    return text + " 2/1\n";
}

ScalaScale Scale(const std::string& text)
{
    const ScalaScaleRead read = ReadScalaScale(text);
    EXPECT_TRUE(read.ok) << read.problem;
    return read.scale;
}

ScalaMap Map(const std::string& text)
{
    const ScalaMapRead read = ReadScalaMap(text);
    EXPECT_TRUE(read.ok) << read.problem;
    return read.map;
}

double Cents(double ratio) { return 1200 * std::log2(ratio); }

TEST(ScalaRead, RealScalesGiveTheirDegreesInCents)
{
    const ScalaScale edo = Scale(EDO12);
    EXPECT_EQ(edo.description, "12 tone equal temperament");
    ASSERT_EQ(edo.cents.size(), 12u);
    EXPECT_DOUBLE_EQ(edo.cents[1], 200);
    EXPECT_DOUBLE_EQ(edo.cents[11], 1200);

    const ScalaScale just = Scale(JUST);
    EXPECT_EQ(just.description, "");
    ASSERT_EQ(just.cents.size(), 12u);
    EXPECT_NEAR(just.cents[0], Cents(16.0 / 15), 1e-9);
    EXPECT_NEAR(just.cents[6], Cents(1.5), 1e-9);
    EXPECT_DOUBLE_EQ(just.cents[11], 1200) << "a bare 2 is 2/1";

    EXPECT_EQ(Scale(EqualDivisions(19)).cents.size(), 19u);
    EXPECT_EQ(Scale(EqualDivisions(31)).cents.size(), 31u);
    EXPECT_DOUBLE_EQ(Scale("big\n1\n2147483647/2147483646\n").cents[0], Cents(2147483647.0 / 2147483646));
    EXPECT_DOUBLE_EQ(Scale("down\n1\n-50.0\n").cents[0], -50) << "cents may fall";
}

// Each broken file and the line its message names.
TEST(ScalaRead, EachFaultIsNamedWithItsLine)
{
    struct Case {
        const char* text;
        const char* problem;
    };
    const Case cases[] = {
        {"", "line 1: the file ends before the number of notes."},
        {"! only comments\n!\n", "line 3: the file ends before the number of notes."},
        {"no degrees\n0\n", "line 2: the scale has no notes."},
        {"no count\ntwelve\n100.0\n", "line 2: the number of notes should stand here, not \"twelve\"."},
        {"zero\n2\n3/0\n2/1\n", "line 3: \"3/0\" is a ratio with zero, which no pitch is."},
        {"zero above\n2\n0/5\n2/1\n", "line 3: \"0/5\" is a ratio with zero, which no pitch is."},
        {"negative\n2\n-3/2\n2/1\n", "line 3: \"-3/2\" is a negative ratio, which no pitch is."},
        {"word\n2\n3/2\nfifth\n", "line 4: \"fifth\" is not a pitch: write cents as 701.955 or a ratio as 3/2."},
        {"slash\n1\n3/\n", "line 3: \"3/\" is not a pitch: a ratio needs a number after its slash, as in 3/2."},
        {"dot\n1\n.\n", "line 3: \".\" is not a pitch: write cents as 701.955 or a ratio as 3/2."},
        {"huge\n1\n4294967296/1\n", "line 3: \"4294967296/1\" has a number above 2147483647, more than a ratio may hold."},
        {"short\n3\n3/2\n2/1\n", "line 2: the scale says 3 notes, but 2 pitch lines follow."},
        {"long\n1\n3/2\n2/1\n", "line 4: line 2 says 1 note, but more pitch lines follow."},
        {"! a\n! b\ncomments count\n 2\n! c\n3/0\n2/1\n", "line 6: \"3/0\" is a ratio with zero, which no pitch is."},
    };
    for (const Case& c : cases) {
        const ScalaScaleRead read = ReadScalaScale(c.text);
        EXPECT_FALSE(read.ok) << c.text;
        EXPECT_EQ(read.problem, c.problem) << c.text;
    }
}

constexpr const char* WHITE_KEYS =
    "! white.kbm: the white keys only\n"
    "12\n0\n127\n60\n69\n440.0\n12\n"
    "! Mapping.\n"
    "0\nx\n2\nx\n4\n5\nx\n7\nx\n9\nx\n";   // the 12th entry (H) left out, so unmapped too

TEST(ScalaRead, KeyboardMappingsAndTheirFaults)
{
    const ScalaMap map = Map(WHITE_KEYS);
    EXPECT_EQ(map.size, 12);
    EXPECT_EQ(map.middle, 60);
    EXPECT_EQ(map.reference, 69);
    EXPECT_DOUBLE_EQ(map.frequency, 440);
    EXPECT_EQ(map.octaveDegree, 12);
    EXPECT_EQ(map.mapping, (std::vector<int>{0, -1, 2, -1, 4, 5, -1, 7, -1, 9, -1}));

    struct Case {
        const char* text;
        const char* problem;
    };
    const Case cases[] = {
        {"12\n0\n127\n60\n", "line 5: the file ends before the reference key."},
        {"twelve\n", "line 1: the size of the map should stand here, not \"twelve\"."},
        {"0\n0\n128\n60\n69\n440\n0\n", "line 3: the last key to retune is 128, outside 0..127."},
        {"0\n100\n20\n60\n69\n440\n0\n", "line 3: the last key to retune (20) lies below the first (100)."},
        {"0\n0\n127\n60\n69\n0\n0\n", "line 6: the reference frequency should stand here in hertz (as 440.0), not \"0\"."},
        {"2\n0\n127\n60\n69\n440\n12\n0\n1\n2\n", "line 10: the map's size is 2, but more mapping entries follow."},
        {"2\n0\n127\n60\n69\n440\n12\n0\ny\n", "line 9: a mapping entry is a scale degree (0 and up) or x, not \"y\"."},
    };
    for (const Case& c : cases) {
        const ScalaMapRead read = ReadScalaMap(c.text);
        EXPECT_FALSE(read.ok) << c.text;
        EXPECT_EQ(read.problem, c.problem) << c.text;
    }
}

TEST(ScalaImport, TwelveEqualIntoTheFullTableIsEqualTemperamentHeldAtTheEnds)
{
    const MicroImport import = ImportScalaFull(Scale(EDO12), DefaultScalaMap());
    ASSERT_TRUE(import.ok) << import.problem;
    EXPECT_EQ(import.full, MicroEqualFull());
    EXPECT_EQ(import.keys, 128);
    EXPECT_EQ(import.clamped, 13 + 19);   // keys 0..12 and 109..127
    EXPECT_EQ(import.unmapped, 0);
    EXPECT_NEAR(import.largestErrorCents, 0, 1e-6);
    EXPECT_EQ(DescribeImport(import),
              "128 keys tuned; 32 keys beyond the table's range held at its ends; largest rounding error 0.00 cents.");
}

TEST(ScalaImport, NineteenEqualIntoTheFullTableAtTheNearestSteps)
{
    const MicroImport import = ImportScalaFull(Scale(EqualDivisions(19)), DefaultScalaMap());
    ASSERT_TRUE(import.ok) << import.problem;
    // Key 69 (degree 9) sounds 440 Hz; key 60 is degree 0, nine 19ths of an octave below.
    EXPECT_EQ(import.full[69], (MicroTuneEntry{69, 0}));
    const double key60 = 69 - 9 * 12.0 / 19;
    EXPECT_NEAR(MicroPitch(import.full[60]), key60, 1.0 / 128 + 1e-9);
    EXPECT_NEAR(MicroPitch(import.full[61]), key60 + 12.0 / 19, 1.0 / 128 + 1e-9);
    // Keys 0..127 span 127 steps of 63.16 cents, from about 25.4 to 105.6 semitones: none held at an end.
    EXPECT_EQ(import.clamped, 0);
    EXPECT_GT(import.largestErrorCents, 0.5);
    EXPECT_LE(import.largestErrorCents, 100.0 / 128 + 1e-9);
}

TEST(ScalaImport, OctaveTableTakesTwelveNotesToTheOctaveOnly)
{
    const MicroImport just = ImportScalaOctave(Scale(JUST), DefaultScalaMap());
    ASSERT_TRUE(just.ok) << just.problem;
    EXPECT_EQ(just.keys, 12);
    EXPECT_EQ(just.clamped, 0);
    // Key 69 is the major sixth 5/3 at 440 Hz, so C3 lies 5/3 below it.
    const double c3 = 69 - Cents(5.0 / 3) / 100;
    EXPECT_NEAR(MicroPitch(just.octave[0]), c3, 1.0 / 128 + 1e-9);
    EXPECT_NEAR(MicroPitch(just.octave[7]), c3 + Cents(1.5) / 100, 1.0 / 128 + 1e-9);
    EXPECT_EQ(just.octave[9], (MicroTuneEntry{69, 0}));

    struct Case {
        std::string scale;
        std::string map;
        const char* problem;
    };
    const Case refused[] = {
        {EqualDivisions(19), "",
         "The scale has 19 notes to its period; the octave table holds 12 to the octave. Import it into the full table."},
        {"stretched\n12\n100.0\n200.0\n300.0\n400.0\n500.0\n600.0\n700.0\n800.0\n900.0\n1000.0\n1100.0\n1205.0\n", "",
         "The scale repeats at 1205.000 cents, not at the octave (2/1) as the octave table does. Import it into the full table."},
        {EDO12, "7\n0\n127\n60\n69\n440\n12\n0\n2\n4\n5\n7\n9\n11\n",
         "The keyboard mapping repeats every 7 keys by 12 degrees; the octave table repeats every 12 keys by an octave. "
         "Import it into the full table."},
    };
    for (const Case& c : refused) {
        const MicroImport import = ImportScalaOctave(Scale(c.scale), c.map.empty() ? DefaultScalaMap() : Map(c.map));
        EXPECT_FALSE(import.ok);
        EXPECT_EQ(import.problem, c.problem);
    }
}

TEST(ScalaImport, KeysTheMappingLeavesOutStayAtEqualTemperament)
{
    // 31-EDO on the white keys: each white key the next degree of its own pattern.
    const ScalaScale edo31 = Scale(EqualDivisions(31));
    const ScalaMap white = Map(WHITE_KEYS);
    const MicroImport import = ImportScalaFull(edo31, white);
    ASSERT_TRUE(import.ok) << import.problem;
    // Unmapped: the five black keys and H of every octave: 6 of 12, in 0..119 and C..G of 120..127.
    EXPECT_EQ(import.unmapped, 10 * 6 + 3);
    EXPECT_EQ(import.full[61], (MicroTuneEntry{61, 0})) << "C#3 left out";
    EXPECT_EQ(import.full[71], (MicroTuneEntry{71, 0})) << "H3 left out";
    // A3 is degree 9 at 440 Hz; the next octave's C (72) is degree 12 of the repeating pattern.
    EXPECT_EQ(import.full[69], (MicroTuneEntry{69, 0}));
    EXPECT_NEAR(MicroPitch(import.full[72]), 69 + (12 - 9) * 12.0 / 31, 1.0 / 128 + 1e-9);

    ScalaMap noReference = white;
    noReference.reference = 70;
    const MicroImport refused = ImportScalaFull(edo31, noReference);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.problem, "The keyboard mapping leaves its reference key 70 unmapped, so no key has a frequency.");
}

TEST(ScalaExport, TablesWrittenBackImportAsTheSameEntries)
{
    MicroOctaveTable octave = MicroPresetOctave(static_cast<int>(MicroTable::MeanTone));
    octave[3] = {62, 1};   // an odd entry below its key
    const ScalaFiles octaveFiles = ExportScalaOctave(octave, "mean.scl");
    const MicroImport octaveBack = ImportScalaOctave(Scale(octaveFiles.scale), Map(octaveFiles.map));
    ASSERT_TRUE(octaveBack.ok) << octaveBack.problem;
    EXPECT_EQ(octaveBack.octave, octave);
    EXPECT_NEAR(octaveBack.largestErrorCents, 0, 1e-3);

    MicroFullTable full = MicroPresetFull(static_cast<int>(MicroTable::QuarterTone));
    full[0] = {13, 0};
    full[100] = {40, 17};   // not in order
    full[127] = {108, 63};
    const ScalaFiles fullFiles = ExportScalaFull(full, "quarter.scl");
    const MicroImport fullBack = ImportScalaFull(Scale(fullFiles.scale), Map(fullFiles.map));
    ASSERT_TRUE(fullBack.ok) << fullBack.problem;
    EXPECT_EQ(fullBack.full, full);
    EXPECT_EQ(fullBack.clamped, 0);
    EXPECT_EQ(fullBack.unmapped, 0);
}

} // namespace
