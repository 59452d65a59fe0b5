// Typed frequencies: the number in the text, and a search of the ratio table and of the fixed frequencies for the nearest.
#include "freq_entry.h"

#include <cmath>
#include <cstdlib>

#include "tx81zfmx.h"

namespace {

constexpr int COARSE_VALUES = 64, FINE_VALUES = 16, RANGES = 8;

// The fixed frequency in hertz as the display shows it (freq_string_fixed).
int FixedHertz(int range, int coarse, int fine)
{
    const int base = coarse < 4 ? 8 + (fine < 7 ? fine : 7) : 16 * (coarse / 4) + fine;
    return base << range;
}

} // namespace

bool ParseFrequency(const char* text, double& value)
{
    if (!text)
        return false;
    const char* start = text;
    while (*start == ' ' || *start == '\t')
        ++start;
    if (*start == '-' || *start == '+')
        return false;
    char* end = nullptr;
    const double number = std::strtod(start, &end);
    if (end == start || !std::isfinite(number))
        return false;
    value = number;
    return true;
}

FrequencyChoice NearestRatio(double ratio)
{
    FrequencyChoice best{0, 0, 0};
    double bestDistance = INFINITY;
    for (int coarse = 0; coarse < COARSE_VALUES; ++coarse) {
        for (int fine = 0; fine < FINE_VALUES; ++fine) {
            const short entry = freq_matrix[coarse][fine];
            if (entry == 0)
                continue;   // a step this row does not have
            const double distance = std::fabs(entry / 100.0 - ratio);
            if (distance < bestDistance) {
                best = {0, static_cast<char>(coarse), static_cast<char>(fine)};
                bestDistance = distance;
            }
        }
    }
    return best;
}

FrequencyChoice NearestFixed(double hertz, int rangeNow)
{
    FrequencyChoice best{static_cast<char>(rangeNow & 7), 0, 0};
    double bestDistance = INFINITY;
    for (int k = -1; k < RANGES; ++k) {
        const int range = k < 0 ? (rangeNow & 7) : k;
        for (int coarse = 0; coarse < COARSE_VALUES; ++coarse) {
            for (int fine = 0; fine < FINE_VALUES; ++fine) {
                const double distance = std::fabs(FixedHertz(range, coarse, fine) - hertz);
                if (distance < bestDistance) {
                    best = {static_cast<char>(range), static_cast<char>(coarse), static_cast<char>(fine)};
                    bestDistance = distance;
                }
            }
        }
    }
    return best;
}
