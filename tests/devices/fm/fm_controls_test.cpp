// What changes a sounding voice: pitch bend, transpose, mono and portamento, the LFO and the controllers, sustain, live changes of the records.
#include <gtest/gtest.h>

#include "fm_test_voice.h"

namespace {

constexpr int A3 = 69;

// The pitch of each 20 ms of a sound, in cents against `reference`.
std::vector<double> PitchTrack(std::span<const float> sound, double reference)
{
    std::vector<double> cents;
    const std::size_t frames = static_cast<std::size_t>(0.02 * TEST_RATE);
    for (std::size_t start = 0; start + frames <= sound.size(); start += frames)
        cents.push_back(Cents(FrequencyOf(sound.subspan(start, frames)), reference));
    return cents;
}

double Swing(const std::vector<double>& values)
{
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    return *high - *low;
}

} // namespace

TEST(FmControlsTest, PitchBendMovesByItsRangeAndTransposeByItsNotes)
{
    struct Case {
        int range, bend, transpose;
        double cents;
    };
    const Case cases[] = {
        {2, 0x3FFF, 24, 200 * 8191.0 / 8192},
        {12, 0, 24, -1200},
        {2, 0x2000, 24, 0},
        {2, 0x2000, 36, 1200},
        {2, 0x2000, 12, -1200},
    };
    for (const Case& c : cases) {
        EngineRig rig;
        rig.playVoice(TestVoice().set(PBR, c.range).set(TRPS, c.transpose));
        rig.send({0xE0, static_cast<std::uint8_t>(c.bend & 0x7F), static_cast<std::uint8_t>(c.bend >> 7)});
        rig.noteOn(A3);
        EXPECT_NEAR(Cents(FrequencyOf(rig.left(0.3)), 440), c.cents, 1) << c.range << " " << c.bend << " " << c.transpose;
    }
}

TEST(FmControlsTest, ReceptionSwitchesOfTheSystemSetupKeepMessagesOut)
{
    struct Case {
        std::size_t byte;
        int value;
        bool bent, noteHeard;
    };
    const Case cases[] = {
        {5, 0, false, true},    // pitch bend reception off
        {5, 2, true, true},     // pitch bend from channel 1 only
        {5, 3, false, true},    // from channel 2 only
        {6, 1, true, true},     // odd notes only: A3 (69) is odd
        {6, 2, false, false},   // even notes only
        {1, 5, false, false},   // basic receive channel 6: the note on channel 1 goes unheard
        {1, 16, true, true},    // omni
    };
    for (const Case& c : cases) {
        EngineRig rig;
        rig.playVoice(TestVoice());
        rig.setSystem(c.byte, c.value);
        rig.send({0xE0, 0x7F, 0x7F});
        rig.noteOn(A3);
        const std::vector<float> sound = rig.left(0.3);
        EXPECT_EQ(PeakOf(sound) > 0.1, c.noteHeard) << c.byte << "=" << c.value;
        if (c.noteHeard) {
            EXPECT_EQ(Cents(FrequencyOf(sound), 440) > 100, c.bent) << c.byte << "=" << c.value;
        }
    }
}

TEST(FmControlsTest, MonoVoicesPlayLegatoAndReturnToTheKeyStillHeld)
{
    EngineRig rig;
    rig.playVoice(TestVoice().set(MO, 1));
    rig.noteOn(57);
    rig.left(0.1);
    rig.noteOn(64);
    const std::vector<float> second = rig.left(0.3);
    EXPECT_EQ(rig.engine.soundingNotes(), 1);
    EXPECT_NEAR(Cents(FrequencyOf(second), KeyHertz(64)), 0, 1);
    rig.noteOff(64);
    EXPECT_NEAR(Cents(FrequencyOf(rig.left(0.3)), KeyHertz(57)), 0, 1);
    rig.noteOff(57);
    rig.left(0.1);
    EXPECT_EQ(rig.engine.soundingNotes(), 0);
}

TEST(FmControlsTest, PortamentoGlidesFromTheLastNote)
{
    struct Case {
        int mono, fingered;
        bool overlap;    // the second key goes down while the first is held
        bool glides;
    };
    const Case cases[] = {
        {1, 0, true, true},
        {1, 1, true, true},
        {1, 1, false, false},   // fingered: only from a key still held
        {1, 0, false, true},    // full time: always
        {0, 0, false, true},
    };
    for (const Case& c : cases) {
        EngineRig rig;
        rig.playVoice(TestVoice().set(MO, c.mono).set(FTP, c.fingered).set(PORT, 50));
        rig.noteOn(57);
        rig.left(0.1);
        if (!c.overlap) {
            rig.noteOff(57);
            rig.left(0.1);
        }
        rig.noteOn(69);
        const std::vector<double> pitch = PitchTrack(rig.left(1.0), 440);
        const std::string label = std::to_string(c.mono) + std::to_string(c.fingered) + std::to_string(c.overlap);
        EXPECT_NEAR(pitch.back(), 0, 2) << label;
        if (c.glides) {
            EXPECT_LT(pitch.front(), -300) << label;
        } else {
            EXPECT_NEAR(pitch.front(), 0, 2) << label;
        }
    }
}

TEST(FmControlsTest, AGlideCutShortGoesOnFromThePitchItHadReached)
{
    // Portamento time 70, about 10 semitones a second: A3 to A5 takes 2.4 s.
    // Half way A5 goes: mono glides back to the A3 still held, poly plays
    // A3 anew, and either starts from where the glide was.
    struct Case {
        int mono, mode;
    };
    const Case cases[] = {{1, 1}, {1, 0}, {0, 0}};
    const int A5 = 93;
    for (const Case& c : cases) {
        EngineRig rig;
        rig.playVoice(TestVoice().set(MO, c.mono).set(FTP, c.mode).set(PORT, 70));
        rig.noteOn(A3);
        if (!c.mono)
            rig.noteOff(A3);
        rig.left(0.1);
        rig.noteOn(A5);
        std::vector<float> sound = rig.left(1.2);
        rig.noteOff(A5);
        if (!c.mono)
            rig.noteOn(A3);
        const std::vector<float> back = rig.left(2.0);
        sound.insert(sound.end(), back.begin(), back.end());

        std::vector<double> pitch;   // each 10 ms
        const std::size_t frames = static_cast<std::size_t>(0.01 * TEST_RATE);
        for (std::size_t start = 0; start + frames <= sound.size(); start += frames)
            pitch.push_back(Cents(FrequencyOf(std::span<const float>(sound).subspan(start, frames)), 440));
        const std::string label = c.mono ? (c.mode ? "mono fingered" : "mono full time") : "poly full time";
        double widest = 0;
        for (std::size_t k = 1; k < pitch.size(); ++k)
            widest = std::max(widest, std::abs(pitch[k] - pitch[k - 1]));
        EXPECT_LT(widest, 50) << label << ": a jump of more than a quarter tone";
        EXPECT_NEAR(pitch[129], 1200, 300) << label << ": half way";
        EXPECT_NEAR(pitch.back(), 0, 2) << label << ": back on A3";
    }
}

TEST(FmControlsTest, PolyPortamentoMode1GlidesOnlyOverNotesTheSustainPedalHolds)
{
    // Sustain-key pitch retain: with the pedal down the held A2 keeps its
    // pitch and A3 glides up from it; without the pedal A3 starts on its own.
    const int A2 = 57;
    for (bool pedal : {false, true}) {
        EngineRig rig;
        rig.playVoice(TestVoice().set(FTP, 1).set(PORT, 50));
        if (pedal)
            rig.send({0xB0, 64, 127});
        rig.noteOn(A2);
        rig.left(0.1);
        rig.noteOff(A2);
        rig.left(0.05);
        rig.noteOn(A3);
        const std::vector<float> sound = rig.left(1.0);
        const auto early = std::span<const float>(sound).first(2400);        // its first 50 ms
        const auto late = std::span<const float>(sound).subspan(38400);      // after 0.8 s
        const double glideDb = Decibels(AmplitudeAt(early, 440) / AmplitudeAt(late, 440));
        if (pedal) {
            EXPECT_LT(glideDb, -20) << "A3 starts far from its own pitch";
            EXPECT_GT(Decibels(AmplitudeAt(late, 220)), -20) << "the held A2 keeps sounding at its pitch";
        } else {
            EXPECT_NEAR(glideDb, 0, 1) << "without the pedal no glide";
        }
    }
}

TEST(FmControlsTest, TheLfoModulatesPitchAndTheOperatorsWithAmplitudeModulation)
{
    struct Case {
        int pmd, pms, amd, ams, ame;
        bool vibrato, tremolo;
    };
    const Case cases[] = {
        {0, 7, 0, 3, 1, false, false},
        {99, 5, 0, 0, 0, true, false},
        {0, 0, 99, 3, 0, false, false},   // AM enable off: the carrier is not touched
        {0, 0, 99, 3, 1, false, true},
    };
    for (const Case& c : cases) {
        EngineRig rig;
        rig.playVoice(TestVoice().set(LFS, 60).set(LFW, 2).set(PMD, c.pmd).set(PMS, c.pms).set(AMD, c.amd).set(AMS, c.ams).op(0, AME, c.ame));
        rig.noteOn(A3);
        const std::vector<float> sound = rig.left(1.0);
        EXPECT_EQ(Swing(PitchTrack(sound, 440)) > 20, c.vibrato) << c.pmd << " " << c.amd;
        std::vector<double> levels = PeaksOver(sound, 960);
        levels.erase(levels.begin());
        const auto [low, high] = std::minmax_element(levels.begin(), levels.end());
        EXPECT_EQ(Decibels(*low / *high) < -6, c.tremolo) << c.pmd << " " << c.amd;
    }
}

TEST(FmControlsTest, TheModulationWheelAddsVibratoByItsDepth)
{
    for (int wheel : {0, 127}) {
        EngineRig rig;
        rig.playVoice(TestVoice().set(LFS, 60).set(PMS, 5).set(MWPITCH, 99));
        rig.send({0xB0, 1, static_cast<std::uint8_t>(wheel)});
        rig.noteOn(A3);
        EXPECT_EQ(Swing(PitchTrack(rig.left(1.0), 440)) > 20, wheel > 0) << wheel;
    }
}

TEST(FmControlsTest, SustainHoldsReleasedNotesUntilThePedalLifts)
{
    EngineRig rig;
    rig.playVoice(TestVoice());
    rig.send({0xB0, 64, 127});
    rig.noteOn(A3);
    rig.left(0.05);
    rig.noteOff(A3);
    EXPECT_GT(PeakOf(rig.left(0.3)), 0.1);
    rig.send({0xB0, 64, 0});
    rig.left(0.05);
    EXPECT_LT(PeakOf(rig.left(0.05)), 1e-3);
}

TEST(FmControlsTest, AChangeBetweenTwoBlocksIsHeardFromTheNextBlock)
{
    EngineRig rig;
    rig.playVoice(TestVoice());
    rig.noteOn(A3);
    rig.left(0.1);
    const auto leftOfOneBlock = [&rig] {
        std::vector<float> stereo(512), left(256);
        rig.engine.render(stereo.data(), 256);
        for (std::size_t k = 0; k < 256; ++k)
            left[k] = stereo[2 * k];
        return left;
    };
    const std::vector<float> before = leftOfOneBlock();
    rig.setOperatorByte(0, OUT, 59);   // 40 steps: 30 dB down
    rig.setOperatorByte(0, FREQ, 8);   // ratio 2.00
    const std::vector<float> after = leftOfOneBlock();
    // The level moves within the first 32 frames, one control step; after them all is new.
    const std::span<const float> settled = std::span<const float>(after).subspan(32);
    EXPECT_NEAR(Decibels(AmplitudeAt(settled, 880) / AmplitudeAt(before, 440)), -30, 1);
    EXPECT_NEAR(Cents(FrequencyOf(settled), 880), 0, 5);
}
