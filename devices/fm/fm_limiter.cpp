// The output limiter: a peak envelope with hold and release, and a soft curve up to the ceiling.
#include "fm_limiter.h"

#include <algorithm>
#include <cmath>

namespace {

// How long a peak holds the envelope, and how fast it lets go after that:
// a hold longer than the period of the lowest notes, a release that does not
// pump (chosen by ear, not the instrument's: it has no limiter).
constexpr float HOLD_SECONDS = 0.03f;
constexpr float RELEASE_SECONDS = 0.15f;   // time constant

} // namespace

FmLimiter::FmLimiter(float sampleRate)
    : releasePerFrame_(std::exp(-1.0f / (RELEASE_SECONDS * sampleRate))),
      holdFrames_(static_cast<int>(HOLD_SECONDS * sampleRate))
{
}

// The gain that brings a peak of `envelope` onto the curve: in dB, the level
// above the knee approaches the ceiling exponentially, leaving the knee
// at the slope of 1 so that the curve has no corner.
float FmLimiter::gainFor(float envelope)
{
    if (envelope <= KNEE)
        return 1.0f;
    const float knee = std::log2(KNEE);
    const float room = std::log2(CEILING) - knee;
    const float over = std::log2(envelope) - knee;
    const float limited = knee + room * (1.0f - std::exp(-over / room));
    return std::exp2(limited - knee - over);
}

void FmLimiter::process(float* stereo, int frames)
{
    for (int n = 0; n < frames; ++n) {
        float& left = stereo[2 * n];
        float& right = stereo[2 * n + 1];
        const float peak = std::max(std::abs(left), std::abs(right));
        if (peak > envelope_) {
            envelope_ = peak;
            hold_ = holdFrames_;
            gain_ = gainFor(envelope_);
        } else if (hold_ > 0) {
            --hold_;
        } else if (envelope_ > KNEE) {
            envelope_ = std::max(KNEE, envelope_ * releasePerFrame_);
            gain_ = gainFor(envelope_);
        }
        left *= gain_;
        right *= gain_;
    }
}
