// The operator envelope: effective rates, the stages and their timing.
#include "fm_envelope.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int HIGHEST_RATE = 63;
constexpr int FASTEST_DECAY_RATE = 60;     // decays are no faster from here on
constexpr int INSTANT_ATTACK_RATE = 62;
constexpr float SECONDS_FOR_96_DB_AT_48 = 0.0577f;
constexpr int REFERENCE_RATE = 48;
// The chip's attack takes a sixteenth of the attenuation left where a decay
// adds one of the 1024 steps of the swing: an exponent 1024 / 16 = 64 times
// the rate at which a decay covers the whole swing.
constexpr float ATTACK_EXPONENT_OVER_FULL_DECAY = 64.0f;
// Its steps are whole, at least one each time, so the attack gets to the top
// in a finite time: modelled as the approach to a point 8 steps (0.75 dB)
// above the top, which makes the attack from silence 1/13.2 of a full decay,
// within the 1/12 .. 1/14 the chip's integer steps give at its rates.
constexpr float ATTACK_OVERSHOOT_DB = 0.75f;
constexpr float DB_PER_DECAY1_STEP = 3.0f;
constexpr float REVERB_TAKES_OVER_DB = 24.0f;   // an estimate

} // namespace

int FmEffectiveRate(int rate, int weight, int offset, int rateScaling, int key)
{
    if (rate <= 0 && offset == 0)
        return 0;
    const int scaled = FmKeyCode(key) >> (3 - std::clamp(rateScaling, 0, 3));
    return std::min(weight * rate + offset + scaled, HIGHEST_RATE);
}

float FmEnvelope::decayPerSecond(int effectiveRate) const
{
    if (effectiveRate <= 0)
        return 0;
    const int rate = std::min(effectiveRate, FASTEST_DECAY_RATE);
    const float seconds = SECONDS_FOR_96_DB_AT_48 * std::exp2(static_cast<float>(REFERENCE_RATE - rate) / 4.0f);
    return SILENT_DB / seconds;
}

void FmEnvelope::setRates(const Rates& rates, int key)
{
    const int attack = FmEffectiveRate(rates.attack, 2, 0, rates.rateScaling, key);
    instantAttack_ = attack >= INSTANT_ATTACK_RATE;
    attackPerSecond_ = decayPerSecond(attack) / SILENT_DB * ATTACK_EXPONENT_OVER_FULL_DECAY;
    decay1PerSecond_ = decayPerSecond(FmEffectiveRate(rates.decay1, 2, 0, rates.rateScaling, key));
    decay2PerSecond_ = decayPerSecond(FmEffectiveRate(rates.decay2, 2, 0, rates.rateScaling, key));
    releasePerSecond_ = decayPerSecond(FmEffectiveRate(rates.release, 4, 2, rates.rateScaling, key));
    reverbPerSecond_ =
        rates.reverb > 0 ? decayPerSecond(FmEffectiveRate(rates.reverb, 4, 2, rates.rateScaling, key)) : 0;
    const int d1l = std::clamp(rates.decay1Level, 0, 15);
    decay1Level_ = d1l == 0 ? SILENT_DB : DB_PER_DECAY1_STEP * static_cast<float>(15 - d1l);
    egShift_ = std::clamp(rates.egShift, 0, 3);
}

void FmEnvelope::keyOn()
{
    stage_ = Stage::Attack;
}

void FmEnvelope::keyOff()
{
    if (stage_ != Stage::Off)
        stage_ = Stage::Release;
}

void FmEnvelope::advance(float seconds)
{
    switch (stage_) {
    case Stage::Attack:
        if (instantAttack_) {
            level_ = 0;
        } else {
            level_ = (level_ + ATTACK_OVERSHOOT_DB) * std::exp(-attackPerSecond_ * seconds) - ATTACK_OVERSHOOT_DB;
        }
        if (level_ <= 0) {
            level_ = 0;
            stage_ = Stage::Decay1;
        }
        break;
    case Stage::Decay1:
        level_ = std::min(level_ + decay1PerSecond_ * seconds, decay1Level_);
        if (level_ >= decay1Level_)
            stage_ = Stage::Decay2;
        break;
    case Stage::Decay2:
        level_ = std::min(level_ + decay2PerSecond_ * seconds, SILENT_DB);
        break;
    case Stage::Release: {
        float speed = releasePerSecond_;
        if (reverbPerSecond_ > 0 && level_ >= REVERB_TAKES_OVER_DB)
            speed = std::min(speed, reverbPerSecond_);
        level_ = std::min(level_ + speed * seconds, SILENT_DB);
        // Shifted, the release rests at its floor; unshifted it ends in silence.
        if (level_ >= SILENT_DB && egShift_ == 0)
            stage_ = Stage::Off;
        break;
    }
    case Stage::Off:
        break;
    }
}

float FmEnvelope::attenuation() const
{
    if (stage_ == Stage::Off)
        return SILENT_DB;
    return level_ / static_cast<float>(1 << egShift_);
}
