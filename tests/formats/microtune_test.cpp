// Micro-tuning: entries and pitches at the ends and in the middle, the octave table across the keyboard, the presets, and the two tables' dumps.
#include "microtune.h"

#include <gtest/gtest.h>

#include <cmath>

#include "hex_bytes.h"
#include "tx81z_dump.h"

namespace {

constexpr double STEP_CENTS = 100.0 / 64;

int StepsFromEqual(MicroTuneEntry entry, int key)
{
    return entry.note * 64 + entry.fine - key * 64;
}

TEST(MicroTune, EntryNearestAPitchAtTheEndsAndInTheMiddle)
{
    struct Case {
        double semitones;
        int note;
        int fine;
        bool clamped;
    };
    const Case cases[] = {
        {69.0, 69, 0, false},               // A3 itself
        {69.5, 69, 32, false},              // a quarter tone up: 32 steps
        {68.99, 68, 63, false},             // just below a note: the step below it
        {13.0, 13, 0, false},               // C#-1, the lowest entry
        {12.995, 13, 0, false},             // rounds onto the lowest step
        {12.99, 13, 0, true},               // rounds below it: held at the end
        {108 + 63.0 / 64, 108, 63, false},  // the highest entry
        {109.0, 108, 63, true},             // H7 cannot be held: the nearest end
        {0.0, 13, 0, true},
        {-5.0, 13, 0, true},
        {127.0, 108, 63, true},
    };
    for (const Case& c : cases) {
        const MicroNearest nearest = MicroEntryNearest(c.semitones);
        EXPECT_EQ(nearest.entry, (MicroTuneEntry{static_cast<std::uint8_t>(c.note), static_cast<std::uint8_t>(c.fine)}))
            << c.semitones;
        EXPECT_EQ(nearest.clamped, c.clamped) << c.semitones;
        EXPECT_NEAR(nearest.errorCents, (MicroPitch(nearest.entry) - c.semitones) * 100, 1e-9);
        if (!c.clamped) {
            EXPECT_LE(std::abs(nearest.errorCents), STEP_CENTS / 2 + 1e-9) << c.semitones;
        }
    }
    EXPECT_DOUBLE_EQ(MicroPitch({108, 63}), 108.984375);
    EXPECT_NEAR(MicroEntryNearest(109.0).errorCents, -STEP_CENTS, 1e-9);
}

TEST(MicroTune, OctaveTableTunesEveryOctaveFromItsEntryForC3ToH3)
{
    MicroOctaveTable table = MicroEqualOctave();
    for (int key = 0; key < 128; ++key)
        EXPECT_DOUBLE_EQ(MicroOctavePitch(table, key), key);
    table[9] = {69, 32};   // A a quarter tone up
    table[0] = {59, 63};   // C a step down, written as the note below
    EXPECT_DOUBLE_EQ(MicroOctavePitch(table, 69), 69.5);
    EXPECT_DOUBLE_EQ(MicroOctavePitch(table, 9), 9.5);
    EXPECT_DOUBLE_EQ(MicroOctavePitch(table, 117), 117.5);
    EXPECT_DOUBLE_EQ(MicroOctavePitch(table, 60), 60 - 1.0 / 64);
    EXPECT_DOUBLE_EQ(MicroOctavePitch(table, 0), -1.0 / 64);
    EXPECT_DOUBLE_EQ(MicroOctavePitch(table, 61), 61);
}

TEST(MicroTune, EqualTemperamentHoldsTheEndsOfTheFullTable)
{
    const MicroFullTable full = MicroEqualFull();
    for (int key = 0; key < 128; ++key) {
        const MicroTuneEntry expected = key < 13    ? MicroTuneEntry{13, 0}
                                        : key > 108 ? MicroTuneEntry{108, 63}
                                                    : MicroTuneEntry{static_cast<std::uint8_t>(key), 0};
        EXPECT_EQ(full[static_cast<std::size_t>(key)], expected) << key;
    }
}

// The presets' fine steps from equal temperament, root C, as the micro-tuning
// notes derive them from the standard definitions (round(cents / 1.5625)).
TEST(MicroTune, OctavePresetsAreTheStandardTemperamentsAtTheNearestSteps)
{
    struct Case {
        MicroTable table;
        int steps[12];
    };
    const Case cases[] = {
        {MicroTable::Equal, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {MicroTable::PureMajor, {0, -19, 3, 10, -9, -1, -20, 1, -18, -10, 11, -8}},
        {MicroTable::PureMinor, {0, 21, 3, 10, -9, -1, 20, 1, 9, -10, 11, -8}},
        {MicroTable::MeanTone, {0, -15, -4, 7, -9, 2, -13, -2, -18, -7, 4, -11}},
        {MicroTable::Pythagorean, {0, 9, 3, -4, 5, -1, 8, 1, 10, 4, -3, 6}},
        {MicroTable::Werckmeister, {0, -6, -5, -4, -6, -1, -8, -3, -5, -8, -3, -5}},
        {MicroTable::Kirnberger, {0, -6, -4, -4, -9, -1, -6, -2, -5, -7, -3, -8}},
        {MicroTable::VallottiYoung, {0, -6, -3, -4, -5, -1, -8, -1, -5, -4, -3, -6}},
        {MicroTable::QuarterToneShifted, {32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32}},
    };
    for (const Case& c : cases) {
        const MicroOctaveTable octave = MicroPresetOctave(static_cast<int>(c.table));
        for (int j = 0; j < 12; ++j)
            EXPECT_EQ(StepsFromEqual(octave[static_cast<std::size_t>(j)], 60 + j), c.steps[j])
                << "table " << static_cast<int>(c.table) << ", key " << MICRO_OCTAVE_NAMES[j];
    }
    // A negative deviation is the note below with its fine: pure major's E is D#3 and 55.
    EXPECT_EQ(MicroPresetOctave(static_cast<int>(MicroTable::PureMajor))[4], (MicroTuneEntry{63, 55}));
}

TEST(MicroTune, KeyboardPresetsStepAQuarterAndAnEighthToneFromC3)
{
    const MicroFullTable quarter = MicroPresetFull(static_cast<int>(MicroTable::QuarterTone));
    const MicroFullTable eighth = MicroPresetFull(static_cast<int>(MicroTable::EighthTone));
    struct Case {
        int key;
        double quarter;
        double eighth;
    };
    for (const Case& c : {Case{60, 60, 60}, Case{61, 60.5, 60.25}, Case{64, 62, 61}, Case{0, 30, 45},
                          Case{127, 93.5, 76.75}}) {
        EXPECT_DOUBLE_EQ(MicroPitch(quarter[static_cast<std::size_t>(c.key)]), c.quarter) << c.key;
        EXPECT_DOUBLE_EQ(MicroPitch(eighth[static_cast<std::size_t>(c.key)]), c.eighth) << c.key;
    }
}

TEST(MicroTune, TheTableAPerformanceSelectsTunesEachKey)
{
    MicroOctaveTable octave = MicroEqualOctave();
    octave[4] = {64, 10};
    MicroFullTable full = MicroEqualFull();
    full[64] = {70, 0};
    const auto pitch = [&](MicroTable table, int keySelect, int key) {
        return MicroTunedPitch(octave, full, static_cast<int>(table), keySelect, key);
    };
    EXPECT_DOUBLE_EQ(pitch(MicroTable::Octave, 0, 52), 52 + 10.0 / 64);
    EXPECT_DOUBLE_EQ(pitch(MicroTable::Octave, 5, 52), 52 + 10.0 / 64) << "the user tables take no key";
    EXPECT_DOUBLE_EQ(pitch(MicroTable::Full, 0, 64), 70);
    EXPECT_DOUBLE_EQ(pitch(MicroTable::Full, 0, 5), 13) << "held at the end";
    // Pure major on D: D keeps its pitch, E is D's second degree (+3 steps).
    EXPECT_DOUBLE_EQ(pitch(MicroTable::PureMajor, 2, 62), 62);
    EXPECT_DOUBLE_EQ(pitch(MicroTable::PureMajor, 2, 64), 64 + 3.0 / 64);
    EXPECT_DOUBLE_EQ(pitch(MicroTable::PureMajor, 2, 28), 28 + 3.0 / 64);
    EXPECT_DOUBLE_EQ(pitch(MicroTable::PureMajor, 0, 64), 64 - 9.0 / 64);
    // Werckmeister has no key: E stays E's.
    EXPECT_DOUBLE_EQ(pitch(MicroTable::Werckmeister, 2, 64), 64 - 6.0 / 64);
    EXPECT_DOUBLE_EQ(pitch(MicroTable::QuarterToneShifted, 0, 69), 69.5);
    EXPECT_DOUBLE_EQ(pitch(MicroTable::QuarterTone, 0, 62), 61);
    EXPECT_DOUBLE_EQ(MicroTunedPitch(octave, full, 40, 0, 64), 64) << "no such table: equal temperament";
}

TEST(MicroTune, HertzAndCentsOfAPitch)
{
    EXPECT_DOUBLE_EQ(MicroHertz(69), 440);
    EXPECT_NEAR(MicroHertz(60), 261.6256, 1e-4);
    EXPECT_NEAR(MicroHertz(69.5), 452.8930, 1e-4);
    EXPECT_DOUBLE_EQ(MicroCentsFromEqual(64 - 9.0 / 64, 64), -9 * STEP_CENTS);
    EXPECT_STREQ(MICRO_KEY_NAMES[0], "C-2");
    EXPECT_STREQ(MICRO_KEY_NAMES[13], "C#-1");
    EXPECT_STREQ(MICRO_KEY_NAMES[60], "C3");
    EXPECT_STREQ(MICRO_KEY_NAMES[70], "B3");
    EXPECT_STREQ(MICRO_KEY_NAMES[108], "C7");
    EXPECT_STREQ(MICRO_KEY_NAMES[127], "G8");
}

Bytes TableBytes(std::span<const MicroTuneEntry> table)
{
    Bytes bytes;
    for (const MicroTuneEntry& entry : table) {
        bytes.push_back(entry.note);
        bytes.push_back(entry.fine);
    }
    return bytes;
}

// The dumps as the micro-tuning notes work them out byte by byte.
TEST(MicroTuneDump, BothTablesFramedWithTheirNameCountAndChecksum)
{
    MicroOctaveTable octave;
    for (int j = 0; j < 12; ++j)
        octave[static_cast<std::size_t>(j)] = {static_cast<std::uint8_t>(60 + j), 0};
    const Bytes octaveDump = frameDump(dumpFormat(DumpKind::MicroOctave), 0, TableBytes(octave));
    EXPECT_EQ(octaveDump, fromHex("F0 43 00 7E 00 22 4C 4D 20 20 4D 43 52 54 45 30 3C 00 3D 00 3E 00 3F 00 40 00 "
                                  "41 00 42 00 43 00 44 00 45 00 46 00 47 00 6A F7"));

    MicroFullTable full;
    for (int k = 0; k < 128; ++k)
        full[static_cast<std::size_t>(k)] = {static_cast<std::uint8_t>(std::clamp(k, 13, 108)), 0};
    const Bytes fullDump = frameDump(dumpFormat(DumpKind::MicroFull), 3, TableBytes(full));
    ASSERT_EQ(fullDump.size(), 274u);
    EXPECT_EQ(Bytes(fullDump.begin(), fullDump.begin() + 16), fromHex("F0 43 03 7E 02 0A 4C 4D 20 20 4D 43 52 54 45 31"));
    EXPECT_EQ(fullDump[272], 0x1E);
    EXPECT_EQ(fullDump[273], 0xF7);

    for (const Bytes& dump : {octaveDump, fullDump}) {
        const std::optional<ReceivedDump> parsed = parseDump(dump);
        ASSERT_TRUE(parsed);
        EXPECT_EQ(Bytes(parsed->data.begin(), parsed->data.end()), Bytes(dump.begin() + 16, dump.end() - 2));
    }
    // The count the manual misprints for the full table (00 22) is the octave's, not the full table's.
    Bytes misprinted = fullDump;
    misprinted[4] = 0x00;
    misprinted[5] = 0x22;
    EXPECT_FALSE(parseDump(misprinted));
}

TEST(MicroTuneDump, RequestsInTheUsualLmForm)
{
    const DumpFormat* octave = requestedFormat(fromHex("F0 43 20 7E 4C 4D 20 20 4D 43 52 54 45 30 F7"));
    const DumpFormat* full = requestedFormat(fromHex("F0 43 25 7E 4C 4D 20 20 4D 43 52 54 45 31 F7"));
    ASSERT_NE(octave, nullptr);
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(octave->kind, DumpKind::MicroOctave);
    EXPECT_EQ(full->kind, DumpKind::MicroFull);
    EXPECT_TRUE(octave->memoryProtected && full->memoryProtected);
}

} // namespace
