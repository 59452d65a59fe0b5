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

// Wave w (0 = W1 .. 7 = W8) at position x of its period, as the instrument
// draws them: W1 a sine, W2 the sharpened sine, W3 and W4 their positive
// halves then silence, W5 and W6 a full period at double speed in the first
// half then silence, W7 and W8 two positive humps in the first half then
// silence.
constexpr double WaveAt(int w, double x)
{
    const bool firstHalf = x < 0.5;
    const double once = SineOfCycle(x);
    const double twice = SineOfCycle(firstHalf ? 2 * x : 2 * x - 1);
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
    std::array<FmWaveTable, 8> waves{};
    for (int w = 0; w < 8; ++w) {
        // Each step holds the wave at the middle of the phases that read it.
        for (int k = 0; k < FM_WAVE_STEPS; ++k)
            waves[w][k] = static_cast<float>(WaveAt(w, (static_cast<double>(k) + 0.5) / FM_WAVE_STEPS));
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
