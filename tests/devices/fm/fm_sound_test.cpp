// The engine's sound against the instrument: pitch, wave forms, output level, modulation and feedback.
#include <gtest/gtest.h>

#include "fm_test_voice.h"

namespace {

constexpr int A3 = 69;

// Half a second of a held note, after its first `settle` seconds (the
// outputs' high pass takes a while to settle on the lowest notes).
std::vector<float> Steady(const TestVoice& voice, int key = A3, double settle = 0.05)
{
    EngineRig rig;
    rig.playVoice(voice);
    rig.noteOn(key);
    std::vector<float> sound = rig.left(settle + 0.5);
    sound.erase(sound.begin(), sound.begin() + static_cast<std::ptrdiff_t>(settle * TEST_RATE));
    return sound;
}

// Power of the harmonics 2..20 of `hertz` against the fundamental's.
double HarmonicsOverFundamental(std::span<const float> x, double hertz)
{
    double harmonics = 0;
    for (int k = 2; k <= 20; ++k)
        harmonics += std::pow(AmplitudeAt(x, k * hertz), 2);
    return harmonics / std::pow(AmplitudeAt(x, hertz), 2);
}

} // namespace

TEST(FmSoundTest, RatioOperatorsSoundAtTheTableRatioOfTheKey)
{
    struct Case {
        int coarse, fine;
        double hertz;
    };
    const Case cases[] = {
        {4, 0, 440},    // 1.00
        {0, 0, 220},    // .50
        {10, 0, 1320},  // 3.00
        {4, 8, 660},    // 1.50: the fine steps are sixteenths
        {0, 9, 220},    // a fine step row 0 lacks plays its .50
        {53, 13, 440 * 20.11},
    };
    for (const Case& c : cases) {
        const std::vector<float> sound = Steady(TestVoice().op(0, FREQ, c.coarse).extra(0, FINE, c.fine));
        EXPECT_NEAR(Cents(FrequencyOf(sound), c.hertz), 0, 1) << c.coarse << "/" << c.fine;
    }
}

TEST(FmSoundTest, FixedOperatorsSoundAtTheHertzTheirTextShowsOnEveryKey)
{
    struct Case {
        int range, coarse, fine;
        double hertz;   // the "%5uHz" text of the setting
    };
    const Case cases[] = {
        {0, 63, 15, 255},   // "  255Hz", the top of the 255 Hz range
        {0, 0, 12, 15},     // "   15Hz": coarse 0..3 count fine up to 7
        {0, 5, 3, 19},
        {3, 16, 4, 544},
        {5, 60, 15, 8160},
    };
    for (const Case& c : cases)
        for (int key : {A3, 40}) {
            const TestVoice voice = TestVoice().op(0, FREQ, c.coarse).extra(0, FIX, 1).extra(0, FIXRG, c.range).extra(0, FINE, c.fine);
            EXPECT_NEAR(Cents(FrequencyOf(Steady(voice, key, 0.5)), c.hertz), 0, 1) << c.hertz << " Hz on key " << key;
        }
}

TEST(FmSoundTest, MasterTuneMovesThePitch)
{
    EngineRig rig;
    rig.setSystem(0, 96);   // +32 steps of 100/64 cent: +50 cents
    rig.playVoice(TestVoice());
    rig.noteOn(A3);
    EXPECT_NEAR(Cents(FrequencyOf(rig.left(0.5)), 440), 50, 1);
}

TEST(FmSoundTest, DetuneIsTheChipsKeyDependentOffset)
{
    // The OPM-family detune adds its table's steps of 3.58 MHz / 64 / 2^20
    // (0.0533 Hz) to the key's frequency: in cents more low on the keyboard
    // than high up, and 0 for the first step of the lowest keys.
    struct Case {
        int key, detune;
        double cents;
    };
    const Case cases[] = {
        {36, 3, 4.23},    // C1: key code 7, 3 steps
        {60, 1, 0.71},    // C3: key code 15, 2, 5 and 7 steps
        {60, 2, 1.76},
        {60, 3, 2.47},
        {60, -3, -2.47},
        {96, 3, 0.88},    // C6: key code 27, 20 steps
        {24, 1, 0},       // C0: key code 3, no step
        {60, 0, 0},
    };
    for (const Case& c : cases) {
        const TestVoice voice = TestVoice().op(0, DET, 3 + c.detune);
        const double cents = Cents(FrequencyOf(Steady(voice, c.key, 0.5)), KeyHertz(c.key));
        EXPECT_NEAR(cents, c.cents, 0.05) << "key " << c.key << " detune " << c.detune;
    }
}

TEST(FmSoundTest, EachWaveCarriesTheHarmonicsItsShapeImplies)
{
    struct Case {
        int wave;                     // 0 = W1
        std::vector<int> present;     // harmonics within 30 dB of the strongest
        std::vector<int> absent;      // harmonics more than 60 dB below the strongest
        int strongest;
    };
    const Case cases[] = {
        {0, {1}, {2, 3, 4, 5, 6, 7}, 1},   // the sine: nothing else
        {1, {1, 3}, {2, 4, 6}, 1},         // sharpened sine: symmetric, odd harmonics only
        {2, {1, 2, 4}, {3, 5, 7}, 1},      // half sine: fundamental and even harmonics
        {3, {1, 2, 3}, {4, 6}, 1},         // half sharpened sine: a strong second harmonic
        {4, {1, 2, 3}, {4, 6}, 2},         // double-speed sine in the first half
        {5, {1, 2, 3}, {4}, 2},
        {6, {1, 3, 4}, {2, 6}, 1},         // two positive humps in the first half
        {7, {1, 3, 4}, {2, 6}, 1},
    };
    for (const Case& c : cases) {
        const std::vector<float> sound = Steady(TestVoice().extra(0, OPW, c.wave));
        double amplitude[9] = {};
        for (int k = 1; k <= 8; ++k)
            amplitude[k] = AmplitudeAt(sound, k * 440.0);
        const double strongest = *std::max_element(amplitude + 1, amplitude + 9);
        EXPECT_EQ(amplitude[c.strongest], strongest) << "W" << c.wave + 1;
        for (int k : c.present)
            EXPECT_GT(Decibels(amplitude[k] / strongest), -30) << "W" << c.wave + 1 << " harmonic " << k;
        for (int k : c.absent)
            EXPECT_LT(Decibels(amplitude[k] / strongest), -60) << "W" << c.wave + 1 << " harmonic " << k;
    }
    // W1 has no harmonic above -60 dB at all.
    const std::vector<float> sine = Steady(TestVoice());
    for (int k = 2; k <= 40; ++k)
        EXPECT_LT(Decibels(AmplitudeAt(sine, k * 440.0) / AmplitudeAt(sine, 440)), -60) << k;
}

TEST(FmSoundTest, OutputLevelFallsAboutThreeQuartersOfADecibelAStep)
{
    const auto level = [](int out) { return AmplitudeAt(Steady(TestVoice().op(0, OUT, out)), 440); };
    for (int top : {99, 80, 50}) {
        EXPECT_NEAR(Decibels(level(top - 10) / level(top)), -7.5, 1) << top;
    }
    EXPECT_EQ(level(0), 0);
}

TEST(FmSoundTest, AModulatorAddsHarmonicsThatGrowWithItsLevel)
{
    // ALG 1: OP2 modulates OP1, both at ratio 1.00; OP3 and OP4 silent.
    double before = -1;
    for (int level : {0, 50, 65, 80, 95}) {
        const std::vector<float> sound = Steady(TestVoice().set(ALG, 0).op(1, OUT, level));
        const double fundamental = AmplitudeAt(sound, 440);
        for (double between : {1.5, 2.5, 3.5})   // no partial off the harmonic series
            EXPECT_LT(Decibels(AmplitudeAt(sound, between * 440) / fundamental), -60) << level;
        const double harmonics = HarmonicsOverFundamental(sound, 440);
        if (level == 0) {
            EXPECT_LT(Decibels(std::sqrt(harmonics)), -60);
        } else {
            EXPECT_GT(harmonics, before * 1.5) << level;
        }
        before = harmonics;
    }
}

namespace {

// The phase deviation (radians) whose Bessel sidebands fit the measured
// amplitudes best: a sine carrier at `carrier` Hz modulated by a sine at
// `modulator` Hz has partials at |carrier + n modulator| of |J_n(deviation)|.
double DeviationOf(std::span<const float> sound, double carrier, double modulator)
{
    constexpr int WIDEST = 36;
    std::vector<double> measured;
    double power = 0;
    for (int n = -WIDEST; n <= WIDEST; ++n) {
        measured.push_back(AmplitudeAt(sound, std::abs(carrier + n * modulator)));
        power += measured.back() * measured.back();
    }
    for (double& amplitude : measured)
        amplitude /= std::sqrt(power);
    const auto misfit = [&](double deviation) {
        double sum = 0;
        for (int n = -WIDEST; n <= WIDEST; ++n)
            sum += std::pow(measured[static_cast<std::size_t>(n + WIDEST)] -
                                std::abs(std::cyl_bessel_j(std::abs(n), deviation)), 2);   // |J_-n| = |J_n|
        return sum;
    };
    // Every 0.1 radians up to 30, then every 0.001 around the best of those.
    double best = 0.1, least = misfit(best);
    for (double step : {0.1, 0.001}) {
        const double from = std::max(step, best - 200 * step), to = step == 0.1 ? 30.0 : best + 200 * step;
        for (double deviation = from; deviation <= to; deviation += step) {
            const double m = misfit(deviation);
            if (m < least) {
                least = m;
                best = deviation;
            }
        }
    }
    return best;
}

} // namespace

TEST(FmSoundTest, AModulatorAtFullOutputSwingsItsCarriersPhaseByFourCycles)
{
    // ALG 1: OP2 at ratio 3.00 modulates OP1 at 1.00, so that no two
    // sidebands share a frequency; on A0 they all stay far below Nyquist.
    // The chips' scale: 8 pi at output level 99, 0.75 dB less a step below.
    const int A0 = 33;
    const double pi = 3.14159265358979323846;
    for (int level : {99, 90, 80}) {
        const TestVoice voice = TestVoice().set(ALG, 0).op(1, OUT, level).op(1, FREQ, 10);
        const double expected = 8 * pi * std::pow(10, -0.75 * (99 - level) / 20);
        const double measured = DeviationOf(Steady(voice, A0, 0.2), KeyHertz(A0), 3 * KeyHertz(A0));
        EXPECT_NEAR(measured / expected, 1, 0.02) << "output level " << level << ": " << measured << " rad";
    }
}

TEST(FmSoundTest, EachFeedbackStepAddsHarmonicEnergyToALoneSine)
{
    // ALG 8 with OP4 alone: the operator with the feedback. From level 6
    // (2 pi) on, the feedback turns the tone into noise, as on Yamaha's
    // chips; there the energy off the fundamental only stays high.
    double before = -1;
    for (int feedback = 0; feedback <= 7; ++feedback) {
        const TestVoice voice = TestVoice().op(0, OUT, 0).op(3, OUT, 99).set(FBL, feedback);
        const std::vector<float> sound = Steady(voice);
        double total = 0;
        for (float v : sound)
            total += static_cast<double>(v) * v;
        total /= static_cast<double>(sound.size());
        const double fundamental = std::pow(AmplitudeAt(sound, 440), 2) / 2;
        const double rest = std::max(total - fundamental, 0.0) / total;
        if (feedback == 0) {
            EXPECT_LT(Decibels(std::sqrt(HarmonicsOverFundamental(sound, 440))), -60);
        } else if (feedback <= 5) {
            EXPECT_GT(rest, before * 1.5) << feedback;
        } else {
            EXPECT_GT(rest, 0.75) << feedback;
        }
        before = rest;
    }
}

TEST(FmSoundTest, OperatorsSwitchedOffAreSilent)
{
    EngineRig rig;
    rig.playVoice(TestVoice());
    rig.post(FmRecord::OperatorMask, 0, std::array<std::uint8_t, 1>{0x07});   // OP1 off
    rig.noteOn(A3);
    EXPECT_EQ(PeakOf(rig.left(0.2)), 0);
}
