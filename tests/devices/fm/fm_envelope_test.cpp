// The operator envelope as it is heard: attack, decay 1 level, decay 2, release, EG shift and the reverb tail.
#include <gtest/gtest.h>

#include "fm_test_voice.h"

namespace {

// A carrier at a fixed 8160 Hz, so that a quarter of a millisecond holds two periods.
TestVoice FastSine()
{
    return TestVoice().extra(0, FIX, 1).extra(0, FIXRG, 5).op(0, FREQ, 60).extra(0, FINE, 15);
}

// The carrier's level in dB below `top` over `frames` samples from `seconds` on.
double LevelAt(std::span<const float> sound, double seconds, double top, std::size_t frames = 96)
{
    const auto start = static_cast<std::size_t>(seconds * TEST_RATE);
    return Decibels(PeakOf(sound.subspan(start, frames)) / top);
}

double TopLevel()
{
    EngineRig rig;
    rig.playVoice(FastSine());
    rig.noteOn(69);
    return PeakOf(rig.left(0.1));
}

} // namespace

TEST(FmEnvelopeTest, AttackRate31IsAtFullLevelWithinOneMillisecond)
{
    EngineRig rig;
    rig.playVoice(FastSine());
    rig.noteOn(69);
    const std::vector<float> sound = rig.left(0.05);
    EXPECT_GT(LevelAt(sound, 0.0005, TopLevel(), 24), -1);   // from 0.5 to 1 ms
}

TEST(FmEnvelopeTest, SmallerAttackRatesAreSlowerStepByStep)
{
    double before = 0;
    for (int rate : {31, 25, 22, 19, 16, 13}) {   // from AR 28 on the attack is within one control step
        EngineRig rig;
        rig.playVoice(FastSine().op(0, AR, rate));
        rig.noteOn(69);
        const double seconds = SecondsToReach(rig.left(1.5), 1, 12);
        EXPECT_GT(seconds, before) << "AR " << rate;
        before = seconds;
    }
    EXPECT_GT(before, 0.05);   // AR 13 takes a good part of a second
}

TEST(FmEnvelopeTest, AnAttackFromSilenceIsAboutThirteenTimesFasterThanAFullDecayAtTheSameRate)
{
    // The chips' integer attack steps make it 12 to 14 times as fast.
    constexpr int RATE = 10;
    const double top = TopLevel();
    EngineRig attack;
    attack.playVoice(FastSine().op(0, AR, RATE));
    attack.noteOn(69);
    const std::vector<double> rising = PeaksOver(attack.left(1.0), 48);
    EngineRig decay;
    decay.playVoice(FastSine().op(0, D1R, RATE).op(0, D1L, 0));
    decay.noteOn(69);
    const std::vector<double> falling = PeaksOver(decay.left(4.0), 48);
    const auto firstWindow = [](const std::vector<double>& peaks, auto reached) {
        const auto at = std::find_if(peaks.begin(), peaks.end(), reached);
        return static_cast<double>(at - peaks.begin()) * 48 / TEST_RATE;
    };
    const double attackSeconds = firstWindow(rising, [&](double peak) { return Decibels(peak / top) > -0.1; });
    const double halfDecaySeconds = firstWindow(falling, [&](double peak) { return Decibels(peak / top) < -48; });
    EXPECT_NEAR(2 * halfDecaySeconds / attackSeconds, 13, 1.5) << attackSeconds << " s against " << 2 * halfDecaySeconds;
}

TEST(FmEnvelopeTest, Decay1LevelHoldsWhereItIsSetAndDecay2GoesOnFromThere)
{
    const double top = TopLevel();
    for (int level : {15, 12, 9, 6}) {
        EngineRig rig;
        rig.playVoice(FastSine().op(0, D1R, 28).op(0, D1L, level));
        rig.noteOn(69);
        const std::vector<float> sound = rig.left(0.6);
        const double expected = -3.0 * (15 - level);
        EXPECT_NEAR(LevelAt(sound, 0.2, top), expected, 1) << "D1L " << level;
        EXPECT_NEAR(LevelAt(sound, 0.5, top), expected, 1) << "D1L " << level;
    }
    EngineRig rig;
    rig.playVoice(FastSine().op(0, D1R, 28).op(0, D1L, 12).op(0, D2R, 14));
    rig.noteOn(69);
    const std::vector<float> sound = rig.left(1.0);
    EXPECT_LT(LevelAt(sound, 0.5, top), LevelAt(sound, 0.2, top) - 3);
    EXPECT_LT(LevelAt(sound, 0.9, top), LevelAt(sound, 0.5, top) - 3);
}

TEST(FmEnvelopeTest, HigherReleaseRatesEndSooner)
{
    double before = 1e9;
    for (int rate : {4, 7, 10, 13, 15}) {
        EngineRig rig;
        rig.playVoice(FastSine().op(0, RR, rate));
        rig.noteOn(69);
        rig.left(0.05);
        rig.noteOff(69);
        const std::vector<float> tail = rig.left(3.0);
        const double top = PeakOf(std::span<const float>(tail).first(48));
        double seconds = 3.0;
        const std::vector<double> peaks = PeaksOver(tail, 48);
        for (std::size_t k = 0; k < peaks.size(); ++k)
            if (Decibels(peaks[k] / top) < -40) {
                seconds = static_cast<double>(k) * 48 / TEST_RATE;
                break;
            }
        EXPECT_LT(seconds, before) << "RR " << rate;
        before = seconds;
    }
}

TEST(FmEnvelopeTest, EgShiftKeepsTheLevelWithinItsRangeOfTheTop)
{
    const double top = TopLevel();
    struct Case {
        int shift;
        double range;   // dB
    };
    for (const Case& c : {Case{3, 12}, Case{2, 24}, Case{1, 48}}) {
        EngineRig rig;
        rig.playVoice(FastSine().op(0, D1R, 20).op(0, D1L, 0).extra(0, EGSFT, c.shift));
        rig.noteOn(69);
        const std::vector<float> sound = rig.left(1.5);
        EXPECT_GT(LevelAt(sound, 1.4, top), -c.range - 0.5) << c.range;
        EXPECT_LT(LevelAt(sound, 1.4, top), -c.range + 3) << c.range;
    }
}

TEST(FmEnvelopeTest, AnEgShiftedReleaseFadesToItsFloorAndRestsThere)
{
    const double top = TopLevel();
    struct Case {
        int shift;
        double floor;   // dB
    };
    for (const Case& c : {Case{3, 12}, Case{2, 24}, Case{1, 48}}) {
        EngineRig rig;
        rig.playVoice(FastSine().op(0, RR, 10).extra(0, EGSFT, c.shift));
        rig.noteOn(69);
        rig.left(0.05);
        rig.noteOff(69);
        const std::vector<float> tail = rig.left(2.0);
        const std::vector<double> peaks = PeaksOver(tail, 48);   // each millisecond
        double steepest = 0;
        for (std::size_t k = 1; k < peaks.size(); ++k)
            steepest = std::max(steepest, Decibels(peaks[k - 1] / top) - Decibels(peaks[k] / top));
        EXPECT_LT(steepest, 1) << c.floor << " dB: the release steps down";
        EXPECT_NEAR(LevelAt(tail, 1.0, top), -c.floor, 1) << c.floor << " dB";
        EXPECT_NEAR(LevelAt(tail, 1.9, top), -c.floor, 1) << c.floor << " dB";
    }
}

TEST(FmEnvelopeTest, ReverbRateLeavesALongerTailAfterTheRelease)
{
    double level[2] = {};
    for (int reverb : {0, 2}) {
        EngineRig rig;
        rig.playVoice(FastSine().op(0, RR, 11).set(REV, reverb));
        rig.noteOn(69);
        rig.left(0.05);
        rig.noteOff(69);
        const std::vector<float> tail = rig.left(0.6);
        level[reverb > 0] = PeakOf(std::span<const float>(tail).subspan(static_cast<std::size_t>(0.5 * TEST_RATE), 96));
    }
    EXPECT_GT(Decibels(level[1] / std::max(level[0], 1e-9)), 20);
}

TEST(FmEnvelopeTest, VelocitySensitivityAndLevelScalingLowerTheLevel)
{
    const auto level = [](const TestVoice& voice, int key, int velocity) {
        EngineRig rig;
        rig.playVoice(voice);
        rig.noteOn(key, velocity);
        return AmplitudeAt(rig.left(0.3), KeyHertz(key));
    };
    const TestVoice plain;
    EXPECT_NEAR(Decibels(level(plain, 69, 30) / level(plain, 69, 127)), 0, 0.1);
    const TestVoice sensitive = TestVoice().op(0, KVS, 7);
    EXPECT_LT(Decibels(level(sensitive, 69, 30) / level(sensitive, 69, 127)), -20);
    const TestVoice scaled = TestVoice().op(0, LS, 99);
    EXPECT_NEAR(Decibels(level(scaled, 36, 100) / level(plain, 36, 100)), 0, 0.1);
    EXPECT_LT(Decibels(level(scaled, 96, 100) / level(plain, 96, 100)), -10);
}
