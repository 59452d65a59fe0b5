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

TEST(FmSoundTest, MasterTuneAndDetuneMoveThePitch)
{
    EngineRig rig;
    rig.setSystem(0, 96);   // +32 steps of 100/64 cent: +50 cents
    rig.playVoice(TestVoice());
    rig.noteOn(A3);
    EXPECT_NEAR(Cents(FrequencyOf(rig.left(0.5)), 440), 50, 1);

    const double up = Cents(FrequencyOf(Steady(TestVoice().op(0, DET, 6))), 440);
    const double down = Cents(FrequencyOf(Steady(TestVoice().op(0, DET, 0))), 440);
    EXPECT_GT(up, 2);
    EXPECT_LT(up, 20);
    EXPECT_NEAR(down, -up, 0.5);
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
