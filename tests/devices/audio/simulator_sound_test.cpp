// The simulated TX81Z heard through its engine: dumps, parameter changes and notes in the order the simulator took them.
#include "simulator_sound.h"

#include <gtest/gtest.h>

#include "fm_signal.h"
#include "fm_test_voice.h"
#include "hex_bytes.h"
#include "tx81z_dump.h"

namespace {

Bytes VoiceDumps(const TestVoice& voice)
{
    const std::vector<std::uint8_t> aced = frameDump(dumpFormat(DumpKind::Aced), 0, voice.aced);
    const std::vector<std::uint8_t> vced = frameDump(dumpFormat(DumpKind::Vced), 0, voice.vced);
    return joined({Bytes(aced.begin(), aced.end()), Bytes(vced.begin(), vced.end())});
}

class SimulatorSoundTest : public ::testing::Test {
protected:
    SimulatorSoundTest()
    {
        sound.sync(synth.state());
        synth.setListener(&sound);
    }

    // Sends each message of a run of them, one at a time, as the interface would.
    void send(const Bytes& messages)
    {
        std::size_t start = 0;
        while (start < messages.size()) {
            std::size_t end = start + 1;
            if (messages[start] == 0xF0)
                while (messages[end - 1] != 0xF7)
                    ++end;
            else
                end = start + ((messages[start] & 0xF0) == 0xC0 ? 2 : 3);
            synth.send(std::span<const std::uint8_t>(messages).subspan(start, end - start));
            start = end;
        }
    }

    std::vector<float> left(std::size_t frames)
    {
        std::vector<float> stereo(2 * frames), out(frames);
        engine.render(stereo.data(), frames);
        for (std::size_t k = 0; k < frames; ++k)
            out[k] = stereo[2 * k];
        return out;
    }

    FmEngine engine{static_cast<float>(TEST_RATE)};
    SimulatorSound sound{engine};
    Tx81zSimulator synth;
};

} // namespace

TEST_F(SimulatorSoundTest, AWholeVoiceDumpReplacesTheSoundAtOnce)
{
    send(VoiceDumps(TestVoice()));
    send(fromHex("90 45 64"));
    const std::vector<float> before = left(4800);
    send(VoiceDumps(TestVoice().op(0, FREQ, 10)));   // ratio 3.00
    const std::vector<float> after = left(4800);
    EXPECT_GT(Decibels(AmplitudeAt(before, 440)), -20);
    EXPECT_LT(Decibels(AmplitudeAt(after, 440)), -60);
    EXPECT_GT(Decibels(AmplitudeAt(after, 1320)), -20);
}

TEST_F(SimulatorSoundTest, AParameterChangeIsHeardFromTheNextBlock)
{
    send(VoiceDumps(TestVoice()));
    send(fromHex("90 45 64"));
    left(4800);
    send(fromHex("F0 43 10 12 32 08 F7"));   // OP1 (slot 3) frequency, parameter 50: coarse 8, ratio 2.00
    const std::vector<float> next = left(256);
    EXPECT_NEAR(Cents(FrequencyOf(std::span<const float>(next).subspan(32)), 880), 0, 5);
}

TEST_F(SimulatorSoundTest, ANoteFindsTheRecordsThatCameBeforeIt)
{
    // Slot 5 of the voice memory holds a voice at ratio 2.00; the program
    // change copies it into the edit voice, and the note right after plays it.
    const auto slot = PackedVoice(TestVoice().op(0, FREQ, 8));
    std::copy(slot.begin(), slot.end(), synth.state().vmem.begin() + 5 * 128);
    sound.sync(synth.state());
    send(fromHex("C0 05 90 45 64"));
    const std::vector<float> heard = left(9600);
    EXPECT_GT(Decibels(AmplitudeAt(heard, 880)), -20);
    EXPECT_LT(Decibels(AmplitudeAt(heard, 440)), -60);
}

TEST_F(SimulatorSoundTest, APerformanceChangeSwitchesToThePerformance)
{
    const auto slot = PackedVoice(TestVoice().op(0, FREQ, 8));
    std::copy(slot.begin(), slot.end(), synth.state().vmem.begin());   // I01, instrument 1's voice
    sound.sync(synth.state());
    send(fromHex("F0 43 10 10 09 01 F7"));   // instrument 1 out of output I only
    send(fromHex("90 45 64"));
    std::vector<float> stereo(2 * 9600);
    engine.render(stereo.data(), 9600);
    std::vector<float> left(9600), right(9600);
    for (std::size_t k = 0; k < 9600; ++k) {
        left[k] = stereo[2 * k];
        right[k] = stereo[2 * k + 1];
    }
    EXPECT_GT(Decibels(AmplitudeAt(left, 880)), -20);
    EXPECT_LT(PeakOf(right), 1e-6);
}

TEST(SimulatorSoundQueueTest, AFullQueueDropsThenCatchesUpWithTheWholeState)
{
    FmEngine engine(static_cast<float>(TEST_RATE), 128);
    SimulatorSound sound(engine);
    Tx81zSimulator synth;
    sound.sync(synth.state());
    synth.setListener(&sound);
    // Nobody renders: the queue fills up.
    for (int k = 0; k < 200; ++k)
        synth.send(fromHex(k % 2 ? "F0 43 10 12 32 08 F7" : "F0 43 10 12 32 04 F7"));
    EXPECT_GT(sound.dropped(), 0u);
    std::vector<float> stereo(512);
    engine.render(stereo.data(), 256);
    // The voice memory changed behind a full queue; the next message brings it all.
    const auto slot = PackedVoice(TestVoice().op(0, FREQ, 10));
    std::copy(slot.begin(), slot.end(), synth.state().vmem.begin() + 2 * 128);
    const std::size_t dropped = sound.dropped();
    synth.send(fromHex("C0 02"));
    synth.send(fromHex("90 45 64"));
    EXPECT_EQ(sound.dropped(), dropped);
    std::vector<float> out(2 * 9600), left(9600);
    engine.render(out.data(), 9600);
    for (std::size_t k = 0; k < 9600; ++k)
        left[k] = out[2 * k];
    EXPECT_GT(Decibels(AmplitudeAt(left, 1320)), -20);
}

TEST_F(SimulatorSoundTest, AMicroTuningChangeIsHeardOnAnInstrumentWithUTuneOn)
{
    synth.setMemoryProtect(false);
    const auto packed = PackedVoice(TestVoice());
    std::copy(packed.begin(), packed.end(), synth.state().vmem.begin());   // I01: one sine
    synth.state().pced[10] = 0;                                              // instrument 1 without LFO
    sound.sync(synth.state());
    send(fromHex("F0 43 10 10 60 00 F7"));         // uTone Table: the octave table
    send(fromHex("F0 43 10 10 0B 01 F7"));         // instrument 1's uTune on: performance mode
    send(fromHex("F0 43 10 10 7D 09 45 20 F7"));   // A of the octave table 32 steps up
    send(fromHex("90 45 64"));
    const std::vector<float> a3 = left(24000);
    EXPECT_NEAR(Cents(FrequencyOf(std::span<const float>(a3).subspan(2400)), 440), 50, 2);

    send(fromHex("80 45 00 F0 43 10 10 0B 00 F7 90 45 64"));   // uTune off
    const std::vector<float> untuned = left(24000);
    EXPECT_NEAR(Cents(FrequencyOf(std::span<const float>(untuned).subspan(2400)), 440), 0, 2);
}
