// Notes and voices: the eight-note limit and stealing, performance instruments by channel, keys and notes, the two outputs, the note effects.
#include <gtest/gtest.h>

#include "fm_test_voice.h"

namespace {

// A key's partial in a sound, in dBFS.
double Heard(std::span<const float> sound, int key)
{
    return Decibels(AmplitudeAt(sound, KeyHertz(key)));
}

bool Sounds(std::span<const float> sound, int key)
{
    return Heard(sound, key) > -40;
}

bool Silent(std::span<const float> sound, int key)
{
    return Heard(sound, key) < -60;
}

// Keys a whole tone apart from C3, so that no two share a partial.
constexpr int KEYS[9] = {60, 62, 64, 66, 68, 70, 72, 74, 76};

TestVoice Octave()
{
    return TestVoice().op(0, FREQ, 8);   // ratio 2.00
}

} // namespace

TEST(FmVoicesTest, ANinthHeldNoteTakesTheVoiceOfTheOldest)
{
    EngineRig rig;
    rig.playVoice(TestVoice().op(0, OUT, 80));   // eight notes together stay clear of the top
    for (int key : KEYS)
        rig.noteOn(key, 100);
    const std::vector<float> sound = rig.left(0.3);
    EXPECT_EQ(rig.engine.soundingNotes(), 8);
    EXPECT_TRUE(Silent(sound, KEYS[0]));
    for (int k = 1; k < 9; ++k)
        EXPECT_TRUE(Sounds(sound, KEYS[k])) << KEYS[k];
}

TEST(FmVoicesTest, AReleasedNoteIsTakenBeforeAHeldOne)
{
    EngineRig rig;
    rig.playVoice(TestVoice().op(0, RR, 1).op(0, OUT, 80));   // a release that lasts
    for (int k = 0; k < 8; ++k)
        rig.noteOn(KEYS[k], 100);
    rig.noteOff(KEYS[3]);
    rig.left(0.05);
    rig.noteOn(KEYS[8], 100);
    const std::vector<float> sound = rig.left(0.3);
    EXPECT_TRUE(Silent(sound, KEYS[3]));
    EXPECT_TRUE(Sounds(sound, KEYS[0]));
    EXPECT_TRUE(Sounds(sound, KEYS[8]));
}

TEST(FmVoicesTest, PerformanceInstrumentsTakeTheirChannelsKeysAndOutputs)
{
    // Instrument 1: channel 1, keys up to E3, output I, ratio 1.00.
    // Instrument 2: channel 2, keys from C3, output II, ratio 2.00.
    struct Case {
        int channel, key;
        int left, right;   // key whose partial each output carries, 0 for silence
    };
    const Case cases[] = {
        {0, 57, 57, 0},
        {0, 69, 0, 0},        // above instrument 1's highest key
        {1, 69, 0, 81},       // an octave up: instrument 2's voice
        {1, 57, 0, 0},        // below instrument 2's lowest key
        {1, 62, 0, 74},
        {0, 62, 62, 0},
        {2, 62, 0, 0},        // nobody listens on channel 3
    };
    for (const Case& c : cases) {
        EngineRig rig;
        rig.playPerformance({{.notes = 4, .voice = 0, .channel = 0, .highKey = 64, .out = 1},
                             {.notes = 4, .voice = 1, .channel = 1, .lowKey = 60, .out = 2}},
                            {TestVoice(), Octave()});
        rig.noteOn(c.key, 100, c.channel);
        const Stereo sound = rig.render(0.3);
        const std::string label = "channel " + std::to_string(c.channel + 1) + " key " + std::to_string(c.key);
        EXPECT_TRUE(c.left != 0 ? Sounds(sound.left, c.left) : PeakOf(sound.left) < 1e-6) << label;
        EXPECT_TRUE(c.right != 0 ? Sounds(sound.right, c.right) : PeakOf(sound.right) < 1e-6) << label;
    }
}

TEST(FmVoicesTest, AnInstrumentStealsOnlyWithinItsOwnNotes)
{
    EngineRig rig;
    rig.playPerformance({{.notes = 2, .voice = 0, .channel = 0}, {.notes = 6, .voice = 0, .channel = 1}},
                        {TestVoice()});
    rig.noteOn(KEYS[8], 100, 1);
    for (int k = 0; k < 3; ++k)
        rig.noteOn(KEYS[k], 100, 0);
    const std::vector<float> sound = rig.left(0.3);
    EXPECT_TRUE(Silent(sound, KEYS[0]));
    EXPECT_TRUE(Sounds(sound, KEYS[1]));
    EXPECT_TRUE(Sounds(sound, KEYS[2]));
    EXPECT_TRUE(Sounds(sound, KEYS[8]));
}

TEST(FmVoicesTest, OutputAssignPicksTheChannels)
{
    struct Case {
        int out;
        bool left, right;
    };
    for (const Case& c : {Case{0, false, false}, Case{1, true, false}, Case{2, false, true}, Case{3, true, true}}) {
        EngineRig rig;
        rig.playPerformance({{.notes = 8, .out = c.out}}, {TestVoice()});
        rig.noteOn(69);
        const Stereo sound = rig.render(0.2);
        EXPECT_EQ(Sounds(sound.left, 69), c.left) << c.out;
        EXPECT_EQ(Sounds(sound.right, 69), c.right) << c.out;
    }
}

TEST(FmVoicesTest, NoteShiftDetuneAndVolumeOfAnInstrument)
{
    const auto play = [](const TestInstrument& instrument) {
        EngineRig rig;
        rig.playPerformance({instrument}, {TestVoice()});
        rig.noteOn(69);
        return rig.left(0.5);
    };
    const std::vector<float> plain = play({.notes = 1});
    EXPECT_TRUE(Sounds(play({.notes = 1, .shift = 36}), 81));
    const double detuned = Cents(FrequencyOf(play({.notes = 1, .detune = 14})), 440);
    EXPECT_GT(detuned, 3);
    EXPECT_LT(detuned, 20);
    EXPECT_NEAR(Decibels(AmplitudeAt(play({.notes = 1, .volume = 89}), 440) / AmplitudeAt(plain, 440)), -7.5, 1);
}

TEST(FmVoicesTest, AlternateAssignGivesTheInstrumentsOfAChannelTurns)
{
    EngineRig rig;
    rig.playPerformance({{.notes = 4, .voice = 0, .out = 1}, {.notes = 4, .voice = 0, .out = 2}}, {TestVoice()}, 0, 1);
    rig.noteOn(60);
    rig.noteOn(64);
    const Stereo sound = rig.render(0.3);
    EXPECT_TRUE(Sounds(sound.left, 60));
    EXPECT_TRUE(Silent(sound.left, 64));
    EXPECT_TRUE(Sounds(sound.right, 64));
    EXPECT_TRUE(Silent(sound.right, 60));
}

TEST(FmVoicesTest, ChordEffectPlaysTheKeysChord)
{
    EngineRig rig;
    rig.playPerformance({{.notes = 8}}, {TestVoice()}, 3);
    std::vector<std::uint8_t> effect(55, 24);
    const std::uint8_t chordOfD[4] = {24, 28, 31, 36};   // D: the key, a third, a fifth, an octave
    std::copy(std::begin(chordOfD), std::end(chordOfD), effect.begin() + 7 + 4 * 2);
    rig.post(FmRecord::Effect, 0, effect);
    rig.noteOn(62);
    const std::vector<float> sound = rig.left(0.3);
    for (int key : {62, 66, 69, 74})
        EXPECT_TRUE(Sounds(sound, key)) << key;
    rig.noteOff(62);
    rig.left(0.1);
    EXPECT_EQ(rig.engine.soundingNotes(), 0);
}

TEST(FmVoicesTest, DelayEffectEchoesTheNoteLaterAndShifted)
{
    EngineRig rig;
    rig.playPerformance({{.notes = 8}}, {TestVoice()}, 1);
    rig.setEffect({19, 24 + 12, 0, 99});   // 200 ms, an octave up, one echo at full level
    rig.noteOn(57);
    const std::vector<float> first = rig.left(0.15);
    rig.noteOff(57);
    rig.left(0.1);
    const std::vector<float> echo = rig.left(0.1);
    EXPECT_TRUE(Sounds(first, 57));
    EXPECT_TRUE(Silent(first, 69));
    EXPECT_TRUE(Sounds(echo, 69));
    rig.left(0.3);
    EXPECT_EQ(rig.engine.soundingNotes(), 0);
}

TEST(FmVoicesTest, PanEffectPlacesNotesByVelocity)
{
    EngineRig rig;
    rig.playPerformance({{.notes = 8}}, {TestVoice()}, 2);
    rig.setEffect({0, 24, 0, 0, 1, 0, 99});   // pan by velocity, I to II, full range
    rig.noteOn(60, 1);
    rig.noteOn(64, 127);
    const Stereo sound = rig.render(0.3);
    EXPECT_TRUE(Sounds(sound.left, 60));
    EXPECT_TRUE(Silent(sound.left, 64));
    EXPECT_TRUE(Sounds(sound.right, 64));
    EXPECT_LT(Heard(sound.right, 60), Heard(sound.left, 60) - 30);   // velocity 1 is all but fully on output I
}
