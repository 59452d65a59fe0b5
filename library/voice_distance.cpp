// The voice distance: a table of the parameters compared, their ranges and weights.
#include "voice_distance.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr std::size_t SOUND_SIZE = 100;   // 77 VCED bytes, then the 23 ACED bytes
constexpr std::size_t ACED_START = 77;

enum class Compared : std::uint8_t {
    Numeric,    // |a - b| over the range
    Choice,     // 0 when alike, 1 when not: the algorithm, a wave, fixed or ratio
};

struct Parameter {
    std::uint8_t offset;   // in the sound bytes; an operator's adds its slot's stride
    std::uint8_t range;    // the largest value the parameter takes
    float weight;
    Compared compared;
};

// One operator, VCED part (stride 13) and ACED part (stride 5, after the
// VCED bytes). The ranges are the records' own; the weights are a judgement
// of what the ear notices most (an estimate, not measured): the envelope,
// the output level and the frequency ratio first, then the wave, the rest
// a little.
constexpr Parameter OPERATOR_VCED[] = {
    {0, 31, 1.0f, Compared::Numeric},    // ar
    {1, 31, 1.0f, Compared::Numeric},    // d1r
    {2, 31, 1.0f, Compared::Numeric},    // d2r
    {3, 15, 1.0f, Compared::Numeric},    // rr
    {4, 15, 1.0f, Compared::Numeric},    // d1l
    {5, 99, 0.25f, Compared::Numeric},   // ls
    {6, 3, 0.25f, Compared::Numeric},    // rs
    {7, 7, 0.1f, Compared::Numeric},     // ebs
    {8, 1, 0.1f, Compared::Numeric},     // ame
    {9, 7, 0.25f, Compared::Numeric},    // kvs
    {10, 99, 2.0f, Compared::Numeric},   // out
    {11, 63, 2.0f, Compared::Numeric},   // freq: the ratio rows rise with the coarse value
    {12, 6, 0.25f, Compared::Numeric},   // det
};
constexpr Parameter OPERATOR_ACED[] = {
    {0, 1, 1.0f, Compared::Choice},      // fix
    {1, 7, 0.5f, Compared::Numeric},     // fixrg
    {2, 15, 0.5f, Compared::Numeric},    // fine
    {3, 7, 1.0f, Compared::Choice},      // opw
    {4, 3, 0.5f, Compared::Numeric},     // egsft
};
constexpr Parameter VOICE_WIDE[] = {
    {52, 7, 3.0f, Compared::Choice},     // alg
    {53, 7, 1.0f, Compared::Numeric},    // fbl
    {54, 99, 0.25f, Compared::Numeric},  // lfs
    {55, 99, 0.1f, Compared::Numeric},   // lfd
    {56, 99, 0.25f, Compared::Numeric},  // pmd
    {57, 99, 0.25f, Compared::Numeric},  // amd
    {59, 3, 0.25f, Compared::Choice},    // lfw
    {60, 7, 0.25f, Compared::Numeric},   // pms
    {61, 3, 0.25f, Compared::Numeric},   // ams
    {62, 48, 0.5f, Compared::Numeric},   // trps
    {63, 1, 0.25f, Compared::Numeric},   // mo
    {64, 12, 0.1f, Compared::Numeric},   // pbr
    {66, 99, 0.1f, Compared::Numeric},   // port
    {ACED_START + 20, 7, 0.25f, Compared::Numeric},   // rev
};

constexpr float TotalWeight()
{
    float total = 0;
    for (const Parameter& p : OPERATOR_VCED)
        total += 4 * p.weight;
    for (const Parameter& p : OPERATOR_ACED)
        total += 4 * p.weight;
    for (const Parameter& p : VOICE_WIDE)
        total += p.weight;
    return total;
}
constexpr float TOTAL_WEIGHT = TotalWeight();

float Difference(const Parameter& p, std::uint8_t a, std::uint8_t b)
{
    if (p.compared == Compared::Choice)
        return a == b ? 0.0f : 1.0f;
    const int low = std::min<int>(a, p.range), high = std::min<int>(b, p.range);
    return static_cast<float>(std::abs(low - high)) / static_cast<float>(p.range);
}

float Weighed(const Parameter& p, const std::uint8_t* a, const std::uint8_t* b, std::size_t at)
{
    const float d = Difference(p, a[at], b[at]);
    return p.weight * d * d;
}

}  // namespace

float VoiceDistance(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b)
{
    if (a.size() != SOUND_SIZE || b.size() != SOUND_SIZE)
        return 1.0f;
    float sum = 0;
    for (std::size_t slot = 0; slot < 4; ++slot) {
        for (const Parameter& p : OPERATOR_VCED)
            sum += Weighed(p, a.data(), b.data(), 13 * slot + p.offset);
        for (const Parameter& p : OPERATOR_ACED)
            sum += Weighed(p, a.data(), b.data(), ACED_START + 5 * slot + p.offset);
    }
    for (const Parameter& p : VOICE_WIDE)
        sum += Weighed(p, a.data(), b.data(), p.offset);
    return std::sqrt(sum / TOTAL_WEIGHT);
}
