// The instrument's records as the sound engine reads them: a voice's settings, and the packed bank slots opened up.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

#include "fm_tables.h"

// Sizes of the records, as the instrument's bulk dumps carry them.
constexpr std::size_t FM_VCED_SIZE = 93;
constexpr std::size_t FM_ACED_SIZE = 23;
constexpr std::size_t FM_VOICE_SLOT_SIZE = 128;
constexpr std::size_t FM_VMEM_SIZE = 32 * FM_VOICE_SLOT_SIZE;
constexpr std::size_t FM_PCED_SIZE = 110;
constexpr std::size_t FM_PERF_SLOT_SIZE = 76;
constexpr std::size_t FM_EFFECT_SIZE = 55;
constexpr std::size_t FM_SYSTEM_SIZE = 27;
constexpr std::size_t FM_MICRO_OCTAVE_SIZE = 24;   // the user micro-tuning tables: note and fine of each key
constexpr std::size_t FM_MICRO_FULL_SIZE = 256;

using FmVcedBytes = std::span<const std::uint8_t, FM_VCED_SIZE>;
using FmAcedBytes = std::span<const std::uint8_t, FM_ACED_SIZE>;

// One operator as it sounds. Every value lies in the range given: a record
// byte beyond its range plays as the nearest legal value.
struct FmOperatorSetting {
    int attackRate = 0;           // 0..31
    int decay1Rate = 0;           // 0..31
    int decay2Rate = 0;           // 0..31
    int releaseRate = 0;          // 0..15
    int decay1Level = 0;          // 0..15, 15 = no decay 1
    int levelScaling = 0;         // 0..99
    int rateScaling = 0;          // 0..3
    int egBiasSensitivity = 0;    // 0..7
    bool amplitudeModulation = false;
    int velocitySensitivity = 0;  // 0..7
    int outputLevel = 0;          // 0..99
    int coarse = 0;               // 0..63: ratio row, or the fixed step group
    int detune = 0;               // -3..+3
    bool fixed = false;
    int fixedRange = 0;           // 0..7: 255 Hz .. 32 kHz
    int fine = 0;                 // 0..15
    int wave = 0;                 // 0..7: W1..W8
    int egShift = 0;              // 0..3: 96, 48, 24, 12 dB
    bool on = true;               // the operator mask (parameter 93)
};

// One voice as it sounds, operators in screen order OP1..OP4.
struct FmVoiceSetting {
    FmOperatorSetting op[FM_OPERATORS];
    int algorithm = 0;            // 0..7: ALG 1..8
    int feedback = 0;             // 0..7
    int lfoSpeed = 0;             // 0..99
    int lfoDelay = 0;             // 0..99
    int pitchDepth = 0;           // 0..99: PMD
    int amplitudeDepth = 0;       // 0..99: AMD
    bool lfoSync = false;
    int lfoWave = 0;              // 0 saw up, 1 square, 2 triangle, 3 sample and hold
    int pitchSensitivity = 0;     // 0..7: PMS
    int amplitudeSensitivity = 0; // 0..3: AMS
    int transpose = 0;            // -24..+24 semitones
    bool mono = false;
    int pitchBendRange = 0;       // 0..12 semitones
    int portamentoMode = 0;       // 0 full time; 1 fingered (mono), sustain-key pitch retain (poly)
    int portamentoTime = 0;       // 0..99, 0 = off
    int footVolume = 0;           // 0..99
    bool portamentoFootSwitch = false;
    int wheelPitch = 0;           // 0..99
    int wheelAmplitude = 0;       // 0..99
    int breathPitch = 0;          // 0..99
    int breathAmplitude = 0;      // 0..99
    int breathPitchBias = 50;     // 0..99, 50 = none
    int breathEgBias = 0;         // 0..99
    int reverbRate = 0;           // 0..7, 0 = off
    int footPitch = 0;            // 0..99
    int footAmplitude = 0;        // 0..99
};

// The voice of an edit buffer pair and the operator mask (bit 3 OP1 .. bit 0 OP4).
FmVoiceSetting FmDecodeVoice(FmVcedBytes vced, FmAcedBytes aced, std::uint8_t operatorMask);

// A packed 128-byte voice slot of the voice memory opened up into the two
// edit buffers, every field written. Only the bits of each field are read.
void FmUnpackVoiceSlot(std::span<const std::uint8_t, FM_VOICE_SLOT_SIZE> slot,
                       std::span<std::uint8_t, FM_VCED_SIZE> vced, std::span<std::uint8_t, FM_ACED_SIZE> aced);

// A packed 76-byte performance slot opened up into the 110-byte performance edit buffer.
void FmUnpackPerformanceSlot(std::span<const std::uint8_t, FM_PERF_SLOT_SIZE> slot,
                             std::span<std::uint8_t, FM_PCED_SIZE> pced);

// Screen operator k (0 = OP1 .. 3 = OP4) to its slot in the records, which
// hold the operators as OP4, OP2, OP3, OP1.
constexpr int FmRecordSlot(int screenOperator)
{
    constexpr int SLOT[FM_OPERATORS] = {3, 1, 2, 0};
    return SLOT[screenOperator & 3];
}
