// The mix of the voices as it comes out: the factory voices' levels, chords under full scale, silence after the notes.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "fm_test_voice.h"

namespace {

// The 32 voices of a bank dump in the tests' fixtures, opened up.
std::vector<TestVoice> BankVoices(const char* name)
{
    std::ifstream in(std::string(WEXO_FIXTURES) + "/" + name, std::ios::binary);
    const std::vector<std::uint8_t> dump(std::istreambuf_iterator<char>(in), {});
    std::vector<TestVoice> voices;
    if (dump.size() != 6 + 32 * FM_VOICE_SLOT_SIZE + 2)
        return voices;
    for (std::size_t slot = 0; slot < 32; ++slot) {
        TestVoice voice;
        FmUnpackVoiceSlot(std::span<const std::uint8_t, FM_VOICE_SLOT_SIZE>(&dump[6 + slot * FM_VOICE_SLOT_SIZE],
                                                                           FM_VOICE_SLOT_SIZE),
                          voice.vced, voice.aced);
        voices.push_back(voice);
    }
    return voices;
}

std::string NameOf(const TestVoice& voice)
{
    return std::string(reinterpret_cast<const char*>(&voice.vced[77]), 10);
}

double PeakDb(const Stereo& sound)
{
    return Decibels(std::max(PeakOf(sound.left), PeakOf(sound.right)));
}

constexpr int C3 = 60;

} // namespace

TEST(FmMixTest, ASingleNoteOfEachFactoryVoiceSitsBetweenMinus12AndMinus3Dbfs)
{
    const std::vector<TestVoice> voices = BankVoices("factory-voices-I.syx");
    ASSERT_EQ(voices.size(), 32u);
    for (const TestVoice& voice : voices) {
        EngineRig rig;
        rig.playVoice(voice);
        rig.noteOn(C3, 100);
        const double peak = PeakDb(rig.render(1.5));
        EXPECT_GE(peak, -12) << NameOf(voice);
        EXPECT_LE(peak, -3) << NameOf(voice);
    }
}

TEST(FmMixTest, AnEightNoteChordOfEachFactoryVoiceAtFullVelocityStaysUnderFullScale)
{
    const std::vector<TestVoice> voices = BankVoices("factory-voices-I.syx");
    ASSERT_EQ(voices.size(), 32u);
    for (const TestVoice& voice : voices) {
        EngineRig rig;
        rig.playVoice(voice);
        for (int key : {48, 52, 55, 60, 64, 67, 72, 76})
            rig.noteOn(key, 127);
        const Stereo sound = rig.render(2.0);
        EXPECT_LT(std::max(PeakOf(sound.left), PeakOf(sound.right)), 1.0) << NameOf(voice);
    }
}

TEST(FmMixTest, AChordOverTheLimitKeepsItsShape)
{
    // Eight notes of a sine, far over the top together: limited, with each
    // note's partial as loud as the others' and nothing new between them (a
    // clipped sum would lose a dB or two on some and grow partials between).
    EngineRig rig;
    rig.playVoice(TestVoice());
    const int keys[] = {48, 52, 55, 60, 64, 67, 72, 76};
    for (int key : keys)
        rig.noteOn(key, 127);
    rig.left(0.2);
    const std::vector<float> held = rig.left(0.5);
    EXPECT_LT(PeakOf(held), 1.0);
    for (int key : keys)
        EXPECT_NEAR(Decibels(AmplitudeAt(held, KeyHertz(key)) / AmplitudeAt(held, KeyHertz(keys[0]))), 0, 0.5) << key;
    for (int between : {50, 58, 62, 70})
        EXPECT_LT(Decibels(AmplitudeAt(held, KeyHertz(between)) / AmplitudeAt(held, KeyHertz(keys[0]))), -30) << between;
}

TEST(FmMixTest, WithinASecondOfTheReleaseSilenceIsExactlyZero)
{
    struct Case {
        const char* what;
        TestVoice voice;
        int notes;
    };
    // A modulator, OP4's feedback and a release of about 0.16 s on every operator.
    TestVoice modulated = TestVoice().set(ALG, 0).op(1, OUT, 80).op(3, OUT, 70).set(FBL, 5);
    for (int k = 0; k < 4; ++k)
        modulated.op(k, RR, 10);
    const Case cases[] = {{"one sine", TestVoice().op(0, RR, 10), 1}, {"eight modulated notes", modulated, 8}};
    for (const Case& c : cases) {
        EngineRig rig;
        rig.playVoice(c.voice);
        for (int k = 0; k < c.notes; ++k)
            rig.noteOn(C3 + 3 * k, 127);
        rig.render(0.5);
        for (int k = 0; k < c.notes; ++k)
            rig.noteOff(C3 + 3 * k);
        rig.render(1.0);
        const Stereo after = rig.render(1.0);
        EXPECT_EQ(PeakOf(after.left), 0.0) << c.what;
        EXPECT_EQ(PeakOf(after.right), 0.0) << c.what;
    }
}
