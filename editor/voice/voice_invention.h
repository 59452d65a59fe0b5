// Inventing voices: a random voice that is heard, a mutated child, a morph between two voices, two voices crossed, a generation of eight, and the parameter changes from one voice to another.
#pragma once
#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "param_changes.h"
#include "tx81zmid.h"

// A voice as both of its records.
struct VoiceRecords {
    VCED vced;
    ACED aced;
    bool operator==(const VoiceRecords& other) const;
};

// The randomness of the inventions. std::mt19937 gives the same numbers for
// the same seed on every system, so a seed repeats its result.
using InventionRandom = std::mt19937;

// What a parameter is part of, for the keep-switches of a mutation and for
// what an invention leaves alone.
enum class Gene : std::uint8_t {
    Algorithm,   // algorithm and feedback
    Envelope,    // rates, levels and EG shift of the operators
    Frequency,   // coarse and fine frequency, detune, fixed mode and range
    Level,       // output levels
    Lfo,         // LFO speed, delay, depths, sync, wave, sensitivities
    Sound,       // the rest of the sound: waves, scaling, velocity, AM enable, reverb
    Playing,     // how it is played: transpose, mono, bend, portamento, controllers, switches
    Name,        // the name and the DX21's bytes
};

// How a morph takes a parameter from voice A to voice B.
enum class Blend : std::uint8_t {
    Continuous,   // interpolated, rounded to the nearest step
    Discrete,     // A's value below the middle, B's from the middle on
};

// One byte of the voice: its record and parameter number, its range and kind.
struct VoiceField {
    std::uint8_t group;    // GROUP_VCED or GROUP_ACED
    std::uint8_t number;   // the byte's position in its record, the parameter number
    std::uint8_t low;
    std::uint8_t high;
    Blend blend;
    Gene gene;
};
constexpr int VOICE_FIELD_COUNT = static_cast<int>(sizeof(VCED) + sizeof(ACED));   // every byte of both records
// The table of every byte, VCED's 93 then ACED's 23, ranges from the records' own definitions.
extern const std::array<VoiceField, VOICE_FIELD_COUNT> VOICE_FIELD_TABLE;

// The value of a parameter in a voice, and setting it.
std::uint8_t ValueOf(const VoiceRecords& voice, const VoiceField& parameter);
void SetValue(VoiceRecords& voice, const VoiceField& parameter, std::uint8_t value);

// The screen operators (bit k = OP k+1) that are heard in algorithm alg
// (0..7), from the instrument's algorithm chart; an algorithm outside 0..7
// is taken as its low three bits.
std::uint8_t CarriersOf(int alg);
// The frequency in hertz of screen operator ix (0..3, OP1..OP4) when middle
// C is played, transposition included.
double OperatorHertz(const VoiceRecords& voice, int ix);

// Whether the voice is heard when middle C is played at velocity 100:
// every carrier's frequency between 20 Hz and 16 kHz and its attack rate at
// least 10; and one carrier at least with output level 80 or more, attack
// rate 16 or more, a first decay that keeps it (decay 1 level 6 or more,
// or decay 1 rate 12 or less) and a scaling level of 50 or less.
bool IsAudible(const VoiceRecords& voice);

// A whole new voice: every parameter of the sound drawn at random inside
// its range (with a musician's leanings: harmonic ratios, carriers loud),
// the playing part (transpose .. controllers) taken from current within
// its range, the name "RANDOMIZED"; always audible.
VoiceRecords RandomVoice(const VoiceRecords& current, InventionRandom& random);

// The keep-switches of a mutation: a part kept stays as the parent has it.
struct MutationKeeps {
    bool algorithm = false;
    bool envelopes = false;
    bool frequencies = false;
    bool levels = false;
    bool lfo = false;
};

// A child of parent: at amount (0..100 percent, clamped) each parameter of
// the sound that is not kept moves with that chance by up to that share of
// its range (a switch or a list, half as often, to another value); the
// playing part and the name stay. Amount 0 gives the parent unchanged.
// Otherwise every parameter ends inside its range, and the child is audible
// whenever the parts not kept can make it so.
VoiceRecords MutateVoice(const VoiceRecords& parent, int amount, MutationKeeps keeps, InventionRandom& random);

// The voice percent (0..100, clamped) of the way from a to b: continuous
// parameters interpolated, discrete ones a's below 50 and b's from 50 on.
// 0 gives exactly a, 100 exactly b.
VoiceRecords MorphVoice(const VoiceRecords& a, const VoiceRecords& b, int percent);

// A child of a and b: each operator whole, the algorithm with the feedback,
// the LFO and the reverb each from one parent or the other, the playing
// part and the name from a; made audible when it is not.
VoiceRecords CrossVoices(const VoiceRecords& a, const VoiceRecords& b, InventionRandom& random);

// Eight children: mutations of a at amount, or (b given) crosses of a and b.
constexpr int BREED_CHILDREN = 8;
using Generation = std::array<VoiceRecords, BREED_CHILDREN>;
Generation BreedGeneration(const VoiceRecords& a, const VoiceRecords* b, int amount, InventionRandom& random);

// The changes that make from into to: every byte that differs, VCED's first.
std::vector<ParameterChange> VoiceChanges(const VoiceRecords& from, const VoiceRecords& to);
