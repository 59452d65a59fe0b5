// One operator's envelope: attack, decay 1 to its level, decay 2, release and the reverb tail, as attenuation in dB.
#pragma once
#include <cstdint>

#include "fm_tables.h"

// What is known of the instrument's envelope, and how it is modelled:
// - every rate works on an effective rate 0..63: AR, D1R and D2R count
//   twice (2 x rate), RR four times plus 2; rate scaling adds the key's
//   code (0..31) shifted right by 3 - rate scaling; a rate of 0 stands
//   still whatever the key;
// - decays are linear in dB; 96 dB take 57.7 ms at effective rate 48, twice
//   as long for every 4 rates less, and never less than 7.2 ms (rate 60 and
//   up), the timing of Yamaha's four-operator chips at their clock;
// - the attack is the chips' exponential approach: where a decay adds one
//   of the 1024 steps of the 96 dB swing, the attack takes a sixteenth of
//   the attenuation left, and at least one step; from silence it lasts a
//   twelfth to a fourteenth of a full decay at the same rate; from
//   effective rate 62 on it is immediate;
// - decay 1 level 15 means no decay 1, each step down is 3 dB lower and 0 is
//   silence;
// - the reverb rate (1..7) takes over a release once it is 24 dB down, when
//   it is the slower of the two (an estimate of where it takes over);
// - EG shift divides the whole swing by 2, 4 or 8 (96 dB down to 12 dB): a
//   shifted envelope comes to rest at its floor (48, 24 or 12 dB down) at
//   the end of its release and stays there, as on the chip, and never ends.
class FmEnvelope {
public:
    static constexpr float SILENT_DB = 96.0f;

    enum class Stage : std::uint8_t { Attack, Decay1, Decay2, Release, Off };

    struct Rates {
        int attack = 31;       // 0..31
        int decay1 = 0;        // 0..31
        int decay2 = 0;        // 0..31
        int release = 15;      // 0..15
        int decay1Level = 15;  // 0..15
        int rateScaling = 0;   // 0..3
        int reverb = 0;        // 0..7, 0 = off
        int egShift = 0;       // 0..3
    };

    // Takes new rates; a stage under way goes on at the new rate. key is the
    // MIDI note (for rate scaling).
    void setRates(const Rates& rates, int key);
    // Key on: the attack starts from wherever the envelope is now.
    void keyOn();
    void keyOff();
    // Moves the envelope on by the time of `seconds`.
    void advance(float seconds);

    // Attenuation now, in dB, EG shift applied: 0 is the top, 96 silence.
    float attenuation() const;
    Stage stage() const { return stage_; }
    // The release has reached silence (never with EG shift).
    bool finished() const { return stage_ == Stage::Off; }

private:
    float decayPerSecond(int effectiveRate) const;

    Stage stage_ = Stage::Off;
    float level_ = SILENT_DB;          // dB down from the top, before EG shift
    float attackPerSecond_ = 0;        // exponent of the attack a second, 0 = stands still
    bool instantAttack_ = false;
    float decay1PerSecond_ = 0;        // dB per second
    float decay2PerSecond_ = 0;
    float releasePerSecond_ = 0;
    float reverbPerSecond_ = 0;        // 0 = no reverb tail
    float decay1Level_ = 0;            // dB down
    int egShift_ = 0;
};

// The effective rate 0..63 of a rate that counts `weight` times (2 for AR,
// D1R, D2R) plus `offset`, with rate scaling.
int FmEffectiveRate(int rate, int weight, int offset, int rateScaling, int key);
