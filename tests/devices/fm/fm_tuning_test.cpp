// The engine plays micro-tuned: in performance mode an instrument whose uTune is on sounds its key as the selected table says.
#include <gtest/gtest.h>

#include <array>

#include "fm_test_voice.h"
#include "microtune.h"

namespace {

constexpr int A3 = 69;
constexpr std::size_t PCED_UTUNE = 11;        // of instrument 1
constexpr std::size_t PCED_TUNE_TABLE = 96;
constexpr std::size_t PCED_TUNE_KEY = 99;

void PostByte(EngineRig& rig, FmRecord record, std::size_t offset, int value)
{
    const std::uint8_t byte = static_cast<std::uint8_t>(value);
    rig.post(record, offset, std::span<const std::uint8_t>(&byte, 1));
}

template <std::size_t N>
void PostTable(EngineRig& rig, FmRecord record, const std::array<MicroTuneEntry, N>& table)
{
    rig.post(record, 0, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(table.data()), 2 * N));
}

// A performance of one sine instrument on channel 1, both user tables at
// equal temperament, the table and key selected, uTune as given.
struct TunedRig {
    TunedRig(MicroTable table, bool tuned, int keySelect = 0, TestInstrument instrument = {.notes = 8})
    {
        rig.playPerformance({instrument}, {TestVoice()});
        PostTable(rig, FmRecord::MicroOctave, MicroEqualOctave());
        PostTable(rig, FmRecord::MicroFull, MicroEqualFull());
        PostByte(rig, FmRecord::Pced, PCED_UTUNE, tuned ? 1 : 0);
        PostByte(rig, FmRecord::Pced, PCED_TUNE_TABLE, static_cast<int>(table));
        PostByte(rig, FmRecord::Pced, PCED_TUNE_KEY, keySelect);
    }

    // Cents from the equal-tempered pitch of `reference` of a held key.
    double centsOf(int key, int reference)
    {
        rig.noteOn(key);
        const double cents = Cents(FrequencyOf(rig.left(0.5)), KeyHertz(reference));
        rig.noteOff(key);
        rig.left(0.3);
        return cents;
    }

    EngineRig rig;
};

TEST(FmTuning, AQuarterToneTableIsHeardFiftyCentsUp)
{
    TunedRig shifted(MicroTable::QuarterToneShifted, true);
    EXPECT_NEAR(shifted.centsOf(A3, A3), 50, 2);
    EXPECT_NEAR(shifted.centsOf(48, 48), 50, 2);

    TunedRig octave(MicroTable::Octave, true);
    MicroOctaveTable table = MicroEqualOctave();
    table[9] = {69, 32};   // A: 32 steps of 1/64 semitone up
    PostTable(octave.rig, FmRecord::MicroOctave, table);
    EXPECT_NEAR(octave.centsOf(A3, A3), 50, 2);
    EXPECT_NEAR(octave.centsOf(A3 - 24, A3 - 24), 50, 2) << "every octave";
    EXPECT_NEAR(octave.centsOf(60, 60), 0, 2) << "C untouched";

    TunedRig full(MicroTable::Full, true);
    MicroFullTable keys = MicroEqualFull();
    keys[A3] = {71, 16};   // A3 plays H3 and a quarter of a semitone
    PostTable(full.rig, FmRecord::MicroFull, keys);
    EXPECT_NEAR(full.centsOf(A3, 71), 25, 2);
    EXPECT_NEAR(full.centsOf(A3 + 12, A3 + 12), 0, 2) << "the full table's other keys";
}

TEST(FmTuning, OnlyInstrumentsWithUTuneOnInPerformanceModeAreTuned)
{
    TunedRig untuned(MicroTable::QuarterToneShifted, false);
    EXPECT_NEAR(untuned.centsOf(A3, A3), 0, 2);

    TunedRig single(MicroTable::QuarterToneShifted, true);
    single.rig.playVoice(TestVoice());   // single mode: the edit voice, never tuned
    EXPECT_NEAR(single.centsOf(A3, A3), 0, 2);
}

TEST(FmTuning, PresetsSoundTheirTemperamentMovedByTheKey)
{
    // Pure major: E is a pure third above C, 13.7 cents below equal (nine steps, 14.1 cents).
    TunedRig onC(MicroTable::PureMajor, true);
    EXPECT_NEAR(onC.centsOf(64, 64), -14.06, 2);
    // On D, D keeps its pitch and F# is its pure third.
    TunedRig onD(MicroTable::PureMajor, true, 2);
    EXPECT_NEAR(onD.centsOf(62, 62), 0, 2);
    EXPECT_NEAR(onD.centsOf(66, 66), -14.06, 2);
    // The 1/4 tone table: each key half a semitone above the one below, C3 fixed.
    TunedRig quarter(MicroTable::QuarterTone, true);
    EXPECT_NEAR(quarter.centsOf(62, 61), 0, 2);
}

TEST(FmTuning, DetuneAndNoteShiftWorkOnATunedKeyAsOnAnUntunedOne)
{
    // Note shift +12: the key an octave up plays, the octave table's A there.
    TunedRig shifted(MicroTable::QuarterToneShifted, true, 0, {.notes = 8, .shift = 36});
    EXPECT_NEAR(shifted.centsOf(A3 - 12, A3), 50, 2);
    // Detune 14 (+7 steps) adds to the table's pitch as it adds to equal temperament.
    TunedRig plain(MicroTable::QuarterToneShifted, false, 0, {.notes = 8, .detune = 14});
    TunedRig tuned(MicroTable::QuarterToneShifted, true, 0, {.notes = 8, .detune = 14});
    const double detune = plain.centsOf(A3, A3);
    EXPECT_GT(detune, 5);
    EXPECT_NEAR(tuned.centsOf(A3, A3), 50 + detune, 2);
}

} // namespace
