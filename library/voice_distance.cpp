// The voice distance: a table of the parameters compared, their ranges and weights.
#include "voice_distance.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <cmath>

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

constexpr std::size_t COMPARED = 4 * (std::size(OPERATOR_VCED) + std::size(OPERATOR_ACED)) + std::size(VOICE_WIDE);

// Every parameter compared, the operators' at their own bytes, with what the
// comparison needs ready: a numeric one's weight over its range squared, a
// choice's weight alone. Made from the tables above by the compiler.
struct Compare {
    std::uint8_t at;        // the byte in the sound bytes
    std::uint8_t range;     // values beyond it count as it
    bool choice;
    float scale;            // weight / range^2, or the weight of a choice
};
constexpr std::array<Compare, COMPARED> AllCompared()
{
    std::array<Compare, COMPARED> all{};
    std::size_t n = 0;
    auto add = [&all, &n](const Parameter& p, std::size_t at) {
        const bool choice = p.compared == Compared::Choice;
        all[n++] = {static_cast<std::uint8_t>(at), p.range, choice,
                    choice ? p.weight : p.weight / static_cast<float>(p.range * p.range)};
    };
    for (std::size_t slot = 0; slot < 4; ++slot) {
        for (const Parameter& p : OPERATOR_VCED)
            add(p, 13 * slot + p.offset);
        for (const Parameter& p : OPERATOR_ACED)
            add(p, ACED_START + 5 * slot + p.offset);
    }
    for (const Parameter& p : VOICE_WIDE)
        add(p, p.offset);
    return all;
}
constexpr std::array<Compare, COMPARED> ALL_COMPARED = AllCompared();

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

}  // namespace

float VoiceDistance(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b)
{
    if (a.size() != SOUND_SIZE || b.size() != SOUND_SIZE)
        return 1.0f;
    float sum = 0;
    for (const Compare& p : ALL_COMPARED) {
        const std::uint8_t x = a[p.at], y = b[p.at];
        if (p.choice) {
            sum += x == y ? 0.0f : p.scale;
        } else {
            const int d = std::min<int>(x, p.range) - std::min<int>(y, p.range);
            sum += p.scale * static_cast<float>(d * d);
        }
    }
    return std::sqrt(sum / TOTAL_WEIGHT);
}
