// Micro-tuning pitches: entries to semitones and back, the octave table across the keyboard, the presets from their standard definitions.
#include "microtune.h"

#include <algorithm>
#include <cmath>

namespace {

// The lowest and the highest value an entry holds, in fine steps.
constexpr int LOWEST_STEP = MICRO_NOTE_LOWEST * MICRO_FINE_STEPS;
constexpr int HIGHEST_STEP = MICRO_NOTE_HIGHEST * MICRO_FINE_STEPS + MICRO_FINE_STEPS - 1;

// The standard definitions of the octave presets: cents above the root C for
// C, C#, .. H. These are the textbook temperaments (the 5-limit sets, Young's
// form of Vallotti and Young, as Yamaha's cent list of the HD-300 gives them
// for the same names), not the TX81Z's own preset values, which no public
// source gives.
struct PresetOctave {
    MicroTable table;
    double cents[MICRO_OCTAVE_KEYS];
};
constexpr PresetOctave PRESET_OCTAVES[] = {
    {MicroTable::Equal, {0, 100, 200, 300, 400, 500, 600, 700, 800, 900, 1000, 1100}},
    // 1, 25/24, 9/8, 6/5, 5/4, 4/3, 25/18, 3/2, 25/16, 5/3, 9/5, 15/8
    {MicroTable::PureMajor,
     {0, 70.672, 203.910, 315.641, 386.314, 498.045, 568.717, 701.955, 772.627, 884.359, 1017.596, 1088.269}},
    // 1, 27/25, 9/8, 6/5, 5/4, 4/3, 36/25, 3/2, 8/5, 5/3, 9/5, 15/8
    {MicroTable::PureMinor,
     {0, 133.238, 203.910, 315.641, 386.314, 498.045, 631.283, 701.955, 813.686, 884.359, 1017.596, 1088.269}},
    // Quarter-comma meantone, the wolf between G# and Eb
    {MicroTable::MeanTone,
     {0, 76.049, 193.157, 310.265, 386.314, 503.422, 579.471, 696.578, 772.627, 889.735, 1006.843, 1082.892}},
    // Pure fifths from Eb to G#
    {MicroTable::Pythagorean,
     {0, 113.685, 203.910, 294.135, 407.820, 498.045, 611.730, 701.955, 815.640, 905.865, 996.090, 1109.775}},
    // Werckmeister III
    {MicroTable::Werckmeister,
     {0, 90.225, 192.180, 294.135, 390.225, 498.045, 588.270, 696.090, 792.180, 888.270, 996.090, 1092.180}},
    // Kirnberger III
    {MicroTable::Kirnberger,
     {0, 90.225, 193.157, 294.135, 386.314, 498.045, 590.224, 696.578, 792.180, 889.735, 996.090, 1088.269}},
    // Young's form: C-G-D-A-E-B-F# tempered by 1/6 Pythagorean comma
    {MicroTable::VallottiYoung,
     {0, 90.225, 196.090, 294.135, 392.180, 498.045, 588.270, 698.045, 792.180, 894.135, 996.090, 1090.225}},
    // Equal temperament a quarter tone up
    {MicroTable::QuarterToneShifted, {50, 150, 250, 350, 450, 550, 650, 750, 850, 950, 1050, 1150}},
};

// The keyboard-wide presets: each key this many semitones above the one
// below it. Assumed: C3 (key 60) keeps its pitch, and keys beyond what an
// entry holds take the nearest end.
struct PresetKeyboard {
    MicroTable table;
    double semitonesPerKey;
};
constexpr PresetKeyboard PRESET_KEYBOARDS[] = {
    {MicroTable::QuarterTone, 0.5},
    {MicroTable::EighthTone, 0.25},
};
constexpr int KEYBOARD_ANCHOR_KEY = 60;

const PresetOctave* OctaveDefinition(int table)
{
    for (const PresetOctave& preset : PRESET_OCTAVES)
        if (static_cast<int>(preset.table) == table)
            return &preset;
    return nullptr;
}

const PresetKeyboard* KeyboardDefinition(int table)
{
    for (const PresetKeyboard& preset : PRESET_KEYBOARDS)
        if (static_cast<int>(preset.table) == table)
            return &preset;
    return nullptr;
}

// How far an octave table's entry lies from the equal-tempered pitch of its key, in semitones.
double OctaveDeviation(const MicroOctaveTable& table, int degree)
{
    return MicroPitch(table[static_cast<std::size_t>(degree)]) - (MICRO_OCTAVE_REFERENCE_KEY + degree);
}

int PitchClass(int key) { return ((key % MICRO_OCTAVE_KEYS) + MICRO_OCTAVE_KEYS) % MICRO_OCTAVE_KEYS; }

} // namespace

double MicroPitch(MicroTuneEntry entry)
{
    return entry.note + static_cast<double>(entry.fine) / MICRO_FINE_STEPS;
}

MicroNearest MicroEntryNearest(double semitones)
{
    const double steps = std::round(semitones * MICRO_FINE_STEPS);
    MicroNearest nearest;
    // A pitch whose nearest step lies below C#-1 or above C7 + 63/64 takes the nearest end.
    nearest.clamped = steps < LOWEST_STEP || steps > HIGHEST_STEP;
    const int held = static_cast<int>(std::clamp(steps, static_cast<double>(LOWEST_STEP),
                                                 static_cast<double>(HIGHEST_STEP)));
    nearest.entry.note = static_cast<std::uint8_t>(held / MICRO_FINE_STEPS);
    nearest.entry.fine = static_cast<std::uint8_t>(held % MICRO_FINE_STEPS);
    nearest.errorCents = (MicroPitch(nearest.entry) - semitones) * 100.0;
    return nearest;
}

double MicroOctavePitch(const MicroOctaveTable& table, int key)
{
    const int degree = PitchClass(key);
    return key + OctaveDeviation(table, degree);
}

bool MicroTableIsPreset(int table)
{
    return table >= static_cast<int>(MicroTable::Equal) && table < MICRO_TABLES;
}

bool MicroTableIsKeyboardWide(int table)
{
    return table == static_cast<int>(MicroTable::Full) || KeyboardDefinition(table) != nullptr;
}

bool MicroTableTakesKey(int table)
{
    return table >= static_cast<int>(MicroTable::PureMajor) && table <= static_cast<int>(MicroTable::Pythagorean);
}

MicroOctaveTable MicroPresetOctave(int table)
{
    const PresetOctave* preset = OctaveDefinition(table);
    if (preset == nullptr)
        preset = OctaveDefinition(static_cast<int>(MicroTable::Equal));
    MicroOctaveTable octave;
    for (int k = 0; k < MICRO_OCTAVE_KEYS; ++k)
        octave[static_cast<std::size_t>(k)] =
            MicroEntryNearest(MICRO_OCTAVE_REFERENCE_KEY + preset->cents[k] / 100.0).entry;
    return octave;
}

MicroFullTable MicroPresetFull(int table)
{
    const PresetKeyboard* preset = KeyboardDefinition(table);
    const double perKey = preset ? preset->semitonesPerKey : 1.0;
    MicroFullTable full;
    for (int k = 0; k < MICRO_FULL_KEYS; ++k)
        full[static_cast<std::size_t>(k)] = MicroEntryNearest(KEYBOARD_ANCHOR_KEY + (k - KEYBOARD_ANCHOR_KEY) * perKey).entry;
    return full;
}

MicroOctaveTable MicroEqualOctave() { return MicroPresetOctave(static_cast<int>(MicroTable::Equal)); }

MicroFullTable MicroEqualFull() { return MicroPresetFull(static_cast<int>(MicroTable::Equal)); }

double MicroTunedPitch(const MicroOctaveTable& octave, const MicroFullTable& full, int table, int keySelect, int key)
{
    key = std::clamp(key, 0, MICRO_FULL_KEYS - 1);
    if (table == static_cast<int>(MicroTable::Octave))
        return MicroOctavePitch(octave, key);
    if (table == static_cast<int>(MicroTable::Full))
        return MicroPitch(full[static_cast<std::size_t>(key)]);
    if (KeyboardDefinition(table) != nullptr)
        return MicroPitch(MicroPresetFull(table)[static_cast<std::size_t>(key)]);
    if (OctaveDefinition(table) == nullptr)
        return key;
    const int root = MicroTableTakesKey(table) ? PitchClass(keySelect) : 0;
    return key + OctaveDeviation(MicroPresetOctave(table), PitchClass(key - root));
}

double MicroHertz(double semitones)
{
    return MICRO_A3_HERTZ * std::exp2((semitones - MICRO_A3_KEY) / 12.0);
}

double MicroCentsFromEqual(double semitones, int key)
{
    return (semitones - key) * 100.0;
}
