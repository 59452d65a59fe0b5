// Test helpers that set up voices and performances in the record layouts and play them through an engine.
#pragma once
#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

#include "fm_engine.h"
#include "fm_records.h"
#include "fm_signal.h"

// Operator bytes of the voice edit buffer (13 per slot) and of the additional one (5 per slot).
enum OperatorField { AR, D1R, D2R, RR, D1L, LS, RS, EBS, AME, KVS, OUT, FREQ, DET };
enum ExtraField { FIX, FIXRG, FINE, OPW, EGSFT };
// Voice-wide bytes of the voice edit buffer, and of the additional one.
enum VoiceField { ALG = 52, FBL, LFS, LFD, PMD, AMD, SY, LFW, PMS, AMS, TRPS, MO, PBR, FTP, PORT, FCVOL, SU, PO, CH,
                  MWPITCH, MWAMPLI, BCPITCH, BCAMPLI, BCPBIAS, BCEBIAS };
enum ExtraVoiceField { REV = 20, FCPITCH, FCAMPLI };

// A voice as the two edit buffers hold it. By default one sine carrier: ALG
// 8, OP1 at level 99 and ratio 1.00, the other operators silent, instant
// attack, full sustain, fast release, no LFO.
struct TestVoice {
    std::array<std::uint8_t, FM_VCED_SIZE> vced{};
    std::array<std::uint8_t, FM_ACED_SIZE> aced{};

    TestVoice()
    {
        for (int k = 0; k < 4; ++k) {
            op(k, AR, 31).op(k, D1L, 15).op(k, RR, 15).op(k, FREQ, 4).op(k, DET, 3);
        }
        op(0, OUT, 99);
        set(ALG, 7).set(TRPS, 24).set(PBR, 2).set(BCPBIAS, 50);
    }
    // Operator k on the screen (0 = OP1 .. 3 = OP4).
    TestVoice& op(int k, OperatorField field, int value)
    {
        vced[13 * static_cast<std::size_t>(FmRecordSlot(k)) + field] = static_cast<std::uint8_t>(value);
        return *this;
    }
    TestVoice& extra(int k, ExtraField field, int value)
    {
        aced[5 * static_cast<std::size_t>(FmRecordSlot(k)) + field] = static_cast<std::uint8_t>(value);
        return *this;
    }
    TestVoice& set(VoiceField field, int value)
    {
        vced[field] = static_cast<std::uint8_t>(value);
        return *this;
    }
    TestVoice& set(ExtraVoiceField field, int value)
    {
        aced[field] = static_cast<std::uint8_t>(value);
        return *this;
    }
};

// A voice packed into a 128-byte bank slot (the inverse of FmUnpackVoiceSlot, for the fields the tests set).
std::array<std::uint8_t, FM_VOICE_SLOT_SIZE> PackedVoice(const TestVoice& voice);

// One instrument of a performance: 12 bytes of the performance edit buffer.
struct TestInstrument {
    int notes = 0;
    int voice = 0;       // 0..31: I01..I32
    int channel = 0;     // 0..15, 16 omni
    int lowKey = 0;
    int highKey = 127;
    int detune = 7;
    int shift = 24;
    int volume = 99;
    int out = 3;
    int lfo = 1;
};

struct Stereo {
    std::vector<float> left;
    std::vector<float> right;
};

// An engine at the test rate with the records and notes the test gives it.
class EngineRig {
public:
    EngineRig();

    // Puts the voice into the edit buffer and plays it in single mode.
    void playVoice(const TestVoice& voice);
    // Puts voices into the voice memory and plays the performance.
    void playPerformance(std::initializer_list<TestInstrument> instruments,
                         std::initializer_list<TestVoice> voices, int effect = 0, int assign = 0);
    void setEffect(std::initializer_list<std::uint8_t> head);
    void setSystem(std::size_t byte, int value);
    void setVoiceByte(std::size_t byte, int value);
    void setOperatorByte(int op, OperatorField field, int value);

    void send(std::initializer_list<std::uint8_t> message);
    void noteOn(int key, int velocity = 100, int channel = 0) { send({static_cast<std::uint8_t>(0x90 | channel), static_cast<std::uint8_t>(key), static_cast<std::uint8_t>(velocity)}); }
    void noteOff(int key, int channel = 0) { send({static_cast<std::uint8_t>(0x80 | channel), static_cast<std::uint8_t>(key), 0}); }

    // Renders in blocks of 256 frames.
    Stereo render(double seconds);
    // Left channel only, in blocks of 256 frames.
    std::vector<float> left(double seconds) { return render(seconds).left; }

    void post(FmRecord record, std::size_t offset, std::span<const std::uint8_t> bytes);
    void post(const FmEvent& event);

    FmEngine engine{static_cast<float>(TEST_RATE)};
};

// The frequency of MIDI key k at A3 = 440 Hz.
double KeyHertz(int key);
