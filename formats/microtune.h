// The TX81Z's micro-tuning: a key's note and fine and the pitch they give, the two user tables, the eleven presets, and the pitch of every key under the table a performance selects.
#pragma once
#include <array>
#include <cstdint>

// One key of a micro-tuning table as the instrument keeps it and its dumps
// carry it: the MS byte ("note") then the LS byte ("fine") of the key's
// micro-tuning value.
struct MicroTuneEntry {
    std::uint8_t note = 60;   // 13..108: C#-1 .. C7, on the MIDI key scale
    std::uint8_t fine = 0;    // 0..63: steps of 1/64 semitone above the note
    bool operator==(const MicroTuneEntry&) const = default;
};
static_assert(sizeof(MicroTuneEntry) == 2);

constexpr int MICRO_OCTAVE_KEYS = 12;    // C .. H
constexpr int MICRO_FULL_KEYS = 128;     // C-2 .. G8
using MicroOctaveTable = std::array<MicroTuneEntry, MICRO_OCTAVE_KEYS>;
using MicroFullTable = std::array<MicroTuneEntry, MICRO_FULL_KEYS>;
static_assert(sizeof(MicroOctaveTable) == 24 && sizeof(MicroFullTable) == 256);

// The note byte's range as the owner's manual gives it, and the fine byte's.
constexpr int MICRO_NOTE_LOWEST = 13;    // C#-1
constexpr int MICRO_NOTE_HIGHEST = 108;  // C7
constexpr int MICRO_FINE_STEPS = 64;     // 0..63
constexpr int MICRO_NOTES = MICRO_NOTE_HIGHEST - MICRO_NOTE_LOWEST + 1;   // 96

// A3 (key 69) sounds 440 Hz at master tune 0 (the DX11 owner's manual).
constexpr int MICRO_A3_KEY = 69;
constexpr double MICRO_A3_HERTZ = 440.0;

// The keys as the program names them: "C-2", "C#-2" .. "B-2", "H-2", "C-1"
// .. "G8" (B is B flat and H is B, as on the instrument's panel). Key 60 is C3.
inline constexpr const char* MICRO_KEY_NAMES[MICRO_FULL_KEYS] = {
    "C-2", "C#-2", "D-2", "D#-2", "E-2", "F-2", "F#-2", "G-2", "G#-2", "A-2", "B-2", "H-2",
    "C-1", "C#-1", "D-1", "D#-1", "E-1", "F-1", "F#-1", "G-1", "G#-1", "A-1", "B-1", "H-1",
    "C0",  "C#0",  "D0",  "D#0",  "E0",  "F0",  "F#0",  "G0",  "G#0",  "A0",  "B0",  "H0",
    "C1",  "C#1",  "D1",  "D#1",  "E1",  "F1",  "F#1",  "G1",  "G#1",  "A1",  "B1",  "H1",
    "C2",  "C#2",  "D2",  "D#2",  "E2",  "F2",  "F#2",  "G2",  "G#2",  "A2",  "B2",  "H2",
    "C3",  "C#3",  "D3",  "D#3",  "E3",  "F3",  "F#3",  "G3",  "G#3",  "A3",  "B3",  "H3",
    "C4",  "C#4",  "D4",  "D#4",  "E4",  "F4",  "F#4",  "G4",  "G#4",  "A4",  "B4",  "H4",
    "C5",  "C#5",  "D5",  "D#5",  "E5",  "F5",  "F#5",  "G5",  "G#5",  "A5",  "B5",  "H5",
    "C6",  "C#6",  "D6",  "D#6",  "E6",  "F6",  "F#6",  "G6",  "G#6",  "A6",  "B6",  "H6",
    "C7",  "C#7",  "D7",  "D#7",  "E7",  "F7",  "F#7",  "G7",  "G#7",  "A7",  "B7",  "H7",
    "C8",  "C#8",  "D8",  "D#8",  "E8",  "F8",  "F#8",  "G8",
};

// The twelve keys of an octave, "C" .. "H".
inline constexpr const char* MICRO_OCTAVE_NAMES[MICRO_OCTAVE_KEYS] = {"C",  "C#", "D",  "D#", "E", "F",
                                                                      "F#", "G",  "G#", "A",  "B", "H"};

//
// What the public sources leave open, each reading in one place:
//
// The pitch of an entry in semitones on the MIDI key scale (69 = A3).
// Assumed (no source states it outright): the two bytes are the high and
// low part of one value in 1/64 semitone, so the pitch is note + fine/64 and
// a fine step is 100/64 = 1.5625 cents. The other reading of the manual's
// text (fine 33..63 as -31..-1 steps) would sound those keys a semitone lower.
double MicroPitch(MicroTuneEntry entry);
// The entry nearest to a pitch, by the same reading, and whether the pitch
// lay outside what an entry holds (below C#-1, or from C7 + 63/64 up): it then
// takes the nearest end.
struct MicroNearest {
    MicroTuneEntry entry;
    bool clamped = false;
    double errorCents = 0;   // entry's pitch less the pitch asked for
};
MicroNearest MicroEntryNearest(double semitones);

// The octave table's entry k tunes key k of every octave. Assumed: its note
// byte is read for the octave C3 .. H3 (keys 60..71), and the other octaves
// are that pitch moved by whole octaves.
constexpr int MICRO_OCTAVE_REFERENCE_KEY = 60;
double MicroOctavePitch(const MicroOctaveTable& table, int key);

// The tables a performance selects (its uTuneTable byte, 0..12, in the order
// the owner's manual lists them; the codes are inferred from that order).
enum class MicroTable : std::uint8_t {
    Octave, Full, Equal, PureMajor, PureMinor, MeanTone, Pythagorean, Werckmeister, Kirnberger, VallottiYoung,
    QuarterToneShifted, QuarterTone, EighthTone,
};
constexpr int MICRO_TABLES = 13;

// 2..12: the eleven presets, read-only.
bool MicroTableIsPreset(int table);
// The tables of one entry per key of the keyboard (the full table, the 1/4
// and the 1/8 tone presets); the others repeat every octave.
bool MicroTableIsKeyboardWide(int table);
// The presets the performance's uTuneKey moves. Assumed: those the
// instrument names with "+ Key" (pure major and minor, mean tone,
// Pythagorean); the key moves their root up from C, the pitch of every key
// staying its equal-tempered pitch and the deviation of its degree.
bool MicroTableTakesKey(int table);

// The presets, from their standard definitions (not values read from an
// instrument): an octave-kind preset as an octave table (equal temperament
// for any other table), a keyboard-wide one as a full table (equal
// temperament, the ends clamped, for any other).
MicroOctaveTable MicroPresetOctave(int table);
MicroFullTable MicroPresetFull(int table);

// Equal temperament: what the simulated instrument holds at power-up, and
// what the editor shows for a table the instrument did not give. In the full
// table keys 0..12 and 109..127 take the nearest end.
MicroOctaveTable MicroEqualOctave();
MicroFullTable MicroEqualFull();

// The pitch of a key (0..127) in semitones under the table selected (0..12)
// with the key select (0..11): the user tables as they are, the presets as
// above. A table number outside 0..12 plays equal temperament.
double MicroTunedPitch(const MicroOctaveTable& octave, const MicroFullTable& full, int table, int keySelect,
                       int key);

// A pitch in semitones on the MIDI key scale in hertz, and in cents from the
// equal-tempered pitch of key.
double MicroHertz(double semitones);
double MicroCentsFromEqual(double semitones, int key);
