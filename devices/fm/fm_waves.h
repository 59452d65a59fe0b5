// The eight operator wave forms W1..W8 as tables of one period, computed when the program is compiled.
#pragma once
#include <array>
#include <cstdint>

// One period in FM_WAVE_STEPS steps. At 12 bits of phase the error of
// reading the nearest step stays about 70 dB below the wave (finer than the
// 1024 steps a period of the FM chips of this family), and a table of 16 KB
// stays in the first-level cache.
constexpr int FM_WAVE_BITS = 12;
constexpr int FM_WAVE_STEPS = 1 << FM_WAVE_BITS;
using FmWaveTable = std::array<float, FM_WAVE_STEPS>;

namespace fm_wave_detail {

constexpr double PI = 3.14159265358979323846;

// sin(2 pi x) for x in [0, 1), by its series around the nearest of 0, 1/2, 1.
constexpr double SineOfCycle(double x)
{
    double t = x;
    double sign = 1;
    if (t >= 0.5) {   // the second half mirrors the first
        t -= 0.5;
        sign = -1;
    }
    if (t > 0.25)
        t = 0.5 - t;
    const double r = 2 * PI * t;   // 0 .. pi/2
    double term = r;
    double sum = r;
    for (int k = 1; k < 14; ++k) {
        term *= -r * r / ((2 * k) * (2 * k + 1));
        sum += term;
    }
    return sign * sum;
}

// The sine with its peaks sharpened: each half squared, the sign kept.
constexpr double Sharpened(double s)
{
    return s < 0 ? -s * s : s * s;
}

// The sine at every half step of a period: entry j is sin(2 pi j / (2 FM_WAVE_STEPS)).
// The waves read it at the middles of their steps, and at twice those.
constexpr std::array<double, 2 * FM_WAVE_STEPS> HalfStepSines()
{
    std::array<double, 2 * FM_WAVE_STEPS> sines{};
    for (int j = 0; j < 2 * FM_WAVE_STEPS; ++j)
        sines[j] = SineOfCycle(static_cast<double>(j) / (2 * FM_WAVE_STEPS));
    return sines;
}

// Wave w (0 = W1 .. 7 = W8) in the first or second half of its period, from
// the sine there (once) and the sine at twice the position (twice), as the
// instrument draws them: W1 a sine, W2 the sharpened sine, W3 and W4 their
// positive halves then silence, W5 and W6 a full period at double speed in
// the first half then silence, W7 and W8 two positive humps in the first
// half then silence.
constexpr double WaveAt(int w, bool firstHalf, double once, double twice)
{
    switch (w) {
    case 0: return once;
    case 1: return Sharpened(once);
    case 2: return firstHalf ? once : 0;
    case 3: return firstHalf ? Sharpened(once) : 0;
    case 4: return firstHalf ? twice : 0;
    case 5: return firstHalf ? Sharpened(twice) : 0;
    case 6: return firstHalf ? (twice < 0 ? -twice : twice) : 0;
    default: return firstHalf ? twice * twice : 0;
    }
}

constexpr std::array<FmWaveTable, 8> MakeWaves()
{
    const std::array<double, 2 * FM_WAVE_STEPS> sines = HalfStepSines();
    std::array<FmWaveTable, 8> waves{};
    // Each step holds the wave at the middle of the phases that read it:
    // half step 2k + 1 of step k.
    for (int k = 0; k < FM_WAVE_STEPS; ++k) {
        const int middle = 2 * k + 1;
        const double once = sines[middle];
        const double twice = sines[(2 * middle) % (2 * FM_WAVE_STEPS)];
        for (int w = 0; w < 8; ++w)
            waves[w][k] = static_cast<float>(WaveAt(w, k < FM_WAVE_STEPS / 2, once, twice));
    }
    return waves;
}

} // namespace fm_wave_detail

inline constexpr std::array<FmWaveTable, 8> FM_WAVES = fm_wave_detail::MakeWaves();

// Wave table w at a 32-bit phase (2^32 = one period).
inline float FmWaveAt(const FmWaveTable& wave, std::uint32_t phase)
{
    return wave[phase >> (32 - FM_WAVE_BITS)];
}
