// The engine's copy of the instrument's records, and the eight instruments they set up in either play mode.
#pragma once
#include <array>
#include <cstdint>

#include "fm_event_queue.h"
#include "fm_records.h"

struct FmRecordCopy {
    std::array<std::uint8_t, FM_VCED_SIZE> vced{};
    std::array<std::uint8_t, FM_ACED_SIZE> aced{};
    std::uint8_t operatorMask = 0x0F;
    std::array<std::uint8_t, FM_VMEM_SIZE> vmem{};
    std::array<std::uint8_t, FM_PCED_SIZE> pced{};
    std::array<std::uint8_t, FM_EFFECT_SIZE> effect{};
    std::array<std::uint8_t, FM_SYSTEM_SIZE> system{};
    std::array<std::uint8_t, FM_MICRO_OCTAVE_SIZE> microOctave{};
    std::array<std::uint8_t, FM_MICRO_FULL_SIZE> microFull{};
};

// Writes the bytes of a Bytes event into the copy; bytes beyond the end of
// the record are dropped.
void FmStoreBytes(FmRecordCopy& records, const FmEvent& event);

constexpr int FM_INSTRUMENTS = 8;
constexpr int FM_VOICES = 8;
constexpr int FM_OMNI = 16;

// One instrument as it plays. In single mode the first plays the edit
// voice with all eight notes on the basic receive channel, out of both
// outputs; in performance mode each takes its values from the performance
// edit buffer.
struct FmInstrumentSetup {
    int firstVoice = 0;
    int voiceCount = 0;         // 0: the instrument does not play
    int channel = 0;            // 0..15, 16 = omni
    int lowKey = 0;             // MIDI notes, both included
    int highKey = 127;
    float detuneCents = 0;
    int noteShift = 0;          // semitones
    float volume = 1;           // linear
    bool outputOne = true;      // output I, the left channel
    bool outputTwo = true;      // output II, the right channel
    int lfo = 1;                // 0 off, 1 LFO 1, 2 LFO 2, 3 vibrato
    bool microTuned = false;    // plays the performance's micro-tuning table
    FmVoiceSetting voice;
};

// The performance-wide effect, as the performance edit buffer selects it.
enum class FmEffect : std::uint8_t { Off, Delay, Pan, Chord };

struct FmSetup {
    std::array<FmInstrumentSetup, FM_INSTRUMENTS> instruments;
    FmEffect effect = FmEffect::Off;
    bool alternateAssign = false;
    // Semitones a micro-tuned instrument's key sounds away from its equal-
    // tempered pitch, by the key it plays (after transpose and note shift):
    // the performance's table and key select over the user tables.
    std::array<float, 128> keyTuning{};
};

// What the records set up in the mode. Micro-tuning plays in performance
// mode only, as on the instrument. A performance instrument plays its
// voice number: 0..31 the internal voices I01..I32, 32..159 the preset
// voices A01..D32.
FmSetup FmBuildSetup(const FmRecordCopy& records, FmPlayMode mode);

// True when the two setups share their voices out alike (which notes
// already sounding may keep).
bool FmSameVoiceLayout(const FmSetup& a, const FmSetup& b);
