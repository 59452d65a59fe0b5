// Test helpers that listen to rendered sound: the amplitude at a frequency, the pitch, levels over time.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <span>
#include <vector>

constexpr double TEST_RATE = 48000;

// Amplitude of the partial at `hertz` (a sine of amplitude A gives A):
// one bin of a Hann-windowed DFT, so that strong neighbours leak little.
inline double AmplitudeAt(std::span<const float> x, double hertz, double rate = TEST_RATE)
{
    const double pi = 3.14159265358979323846;
    const std::size_t n = x.size();
    double re = 0, im = 0, windowSum = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const double w = 0.5 - 0.5 * std::cos(2 * pi * static_cast<double>(k) / static_cast<double>(n));
        const double angle = 2 * pi * hertz * static_cast<double>(k) / rate;
        re += w * x[k] * std::cos(angle);
        im -= w * x[k] * std::sin(angle);
        windowSum += w;
    }
    return 2 * std::sqrt(re * re + im * im) / windowSum;
}

// The frequency of a periodic sound from its rising zero crossings, each
// placed between its two samples.
inline double FrequencyOf(std::span<const float> x, double rate = TEST_RATE)
{
    double first = -1, last = -1;
    int crossings = 0;
    for (std::size_t k = 1; k < x.size(); ++k) {
        if (x[k - 1] < 0 && x[k] >= 0) {
            const double at = static_cast<double>(k - 1) + x[k - 1] / (x[k - 1] - x[k]);
            if (first < 0)
                first = at;
            last = at;
            ++crossings;
        }
    }
    return crossings < 2 ? 0 : (crossings - 1) * rate / (last - first);
}

inline double Cents(double hertz, double reference)
{
    return 1200 * std::log2(hertz / reference);
}

inline double Decibels(double ratio)
{
    return 20 * std::log10(std::max(ratio, 1e-12));
}

inline double PeakOf(std::span<const float> x)
{
    float peak = 0;
    for (float v : x)
        peak = std::max(peak, std::abs(v));
    return peak;
}

inline double RmsOf(std::span<const float> x)
{
    double sum = 0;
    for (float v : x)
        sum += static_cast<double>(v) * v;
    return x.empty() ? 0 : std::sqrt(sum / static_cast<double>(x.size()));
}

// The peak level of each window of `frames` samples.
inline std::vector<double> PeaksOver(std::span<const float> x, std::size_t frames)
{
    std::vector<double> peaks;
    for (std::size_t start = 0; start + frames <= x.size(); start += frames)
        peaks.push_back(PeakOf(x.subspan(start, frames)));
    return peaks;
}

// Seconds from the start until the level of `frames`-sample windows first
// comes within `belowTopDb` of the loudest; -1 when it never does.
inline double SecondsToReach(std::span<const float> x, double belowTopDb, std::size_t frames = 48)
{
    const std::vector<double> peaks = PeaksOver(x, frames);
    const double top = *std::max_element(peaks.begin(), peaks.end());
    for (std::size_t k = 0; k < peaks.size(); ++k)
        if (Decibels(peaks[k] / top) >= -belowTopDb)
            return static_cast<double>((k + 1) * frames) / TEST_RATE;
    return -1;
}
