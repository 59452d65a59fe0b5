// The low-frequency oscillator's waves and speed.
#include "fm_lfo.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float SLOWEST_HERTZ = 0.06f;
constexpr float FASTEST_HERTZ = 50.0f;
} // namespace

float FmLfo::hertz(int speed)
{
    const float position = static_cast<float>(std::clamp(speed, 0, 99)) / 99.0f;
    return SLOWEST_HERTZ * std::pow(FASTEST_HERTZ / SLOWEST_HERTZ, position);
}

void FmLfo::set(int speed, int wave)
{
    if (speed != speed_) {
        speed_ = speed;
        hertz_ = hertz(speed);
    }
    wave_ = static_cast<Wave>(std::clamp(wave, 0, 3));
    follow();
}

void FmLfo::restart()
{
    phase_ = 0;
    follow();
}

void FmLfo::advance(float seconds)
{
    phase_ += hertz_ * seconds;
    if (phase_ >= 1.0f) {
        phase_ -= std::floor(phase_);
        // A new value for every period of sample and hold, from a small
        // linear congruential generator (no allocation, no lock).
        noise_ = noise_ * 1664525u + 1013904223u;
        held_ = static_cast<float>(noise_ >> 8) / static_cast<float>(1u << 23) - 1.0f;
    }
    follow();
}

void FmLfo::follow()
{
    switch (wave_) {
    case Wave::SawUp: value_ = 2.0f * phase_ - 1.0f; break;
    case Wave::Square: value_ = phase_ < 0.5f ? 1.0f : -1.0f; break;
    case Wave::Triangle:
        value_ = phase_ < 0.25f ? 4.0f * phase_ : phase_ < 0.75f ? 2.0f - 4.0f * phase_ : 4.0f * phase_ - 4.0f;
        break;
    case Wave::SampleAndHold: value_ = held_; break;
    }
}
