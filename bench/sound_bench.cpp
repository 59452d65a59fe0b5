// Benchmark of the simulated TX81Z's sound: render cost against real time, the cost of silence, and note-on to the first sample in an audio buffer.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <thread>
#include <vector>

#include "fm_engine.h"
#include "fm_records.h"
#include "simulator_sound.h"
#include "tx81z_simulator.h"

namespace {

constexpr float RATE = 48000;
constexpr std::size_t PERIOD = 256;   // frames: 5.3 ms

double CpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// A voice that keeps all four operators busy: modulators at high levels,
// OP4's feedback, the LFO on pitch and amplitude, a sustain that holds.
void HeavyVoice(Tx81zState& state, int algorithm)
{
    constexpr std::uint8_t OPERATOR[13] = {31, 8, 0, 7, 12, 0, 1, 0, 1, 0, 85, 4, 3};
    for (std::size_t slot = 0; slot < 4; ++slot)
        std::copy(std::begin(OPERATOR), std::end(OPERATOR), state.vced.begin() + static_cast<std::ptrdiff_t>(13 * slot));
    state.vced[13 * 3 + 10] = 99;           // OP1 at full level
    state.vced[13 * 1 + 11] = 8;            // OP2 at ratio 2.00
    state.vced[52] = static_cast<std::uint8_t>(algorithm);
    state.vced[53] = 5;                     // feedback
    state.vced[54] = 40;                    // LFO speed
    state.vced[56] = 50;                    // PMD
    state.vced[57] = 30;                    // AMD
    state.vced[59] = 2;                     // triangle
    state.vced[60] = 3;                     // PMS
    state.vced[61] = 1;                     // AMS
    state.vced[62] = 24;
    for (std::size_t slot = 0; slot < 4; ++slot)
        state.aced[5 * slot + 3] = static_cast<std::uint8_t>(slot);   // waves W1..W4
    state.playMode = Tx81zPlayMode::Single;
}

double RealTimeRatio(int algorithm)
{
    Tx81zSimulator synth;
    FmEngine engine(RATE);
    SimulatorSound sound(engine);
    HeavyVoice(synth.state(), algorithm);
    sound.sync(synth.state());
    synth.setListener(&sound);
    for (std::uint8_t key = 48; key < 48 + 8 * 3; key += 3) {
        const std::uint8_t on[3] = {0x90, key, 100};
        synth.send(on);
    }
    std::vector<float> block(2 * PERIOD);
    engine.render(block.data(), PERIOD);
    const double seconds = 10;
    const auto blocks = static_cast<std::size_t>(seconds * RATE / PERIOD);
    const double start = CpuSeconds();
    for (std::size_t k = 0; k < blocks; ++k)
        engine.render(block.data(), PERIOD);
    const double cpu = CpuSeconds() - start;
    if (engine.soundingNotes() != 8)
        std::printf("  (only %d notes were sounding)\n", engine.soundingNotes());
    return seconds / cpu;
}

// CPU seconds that `seconds` of silence take the engine, rendered a period at a time.
double SilenceCost(FmEngine& engine, double seconds)
{
    std::vector<float> block(2 * PERIOD);
    const auto blocks = static_cast<std::size_t>(seconds * RATE / PERIOD);
    const double start = CpuSeconds();
    for (std::size_t k = 0; k < blocks; ++k)
        engine.render(block.data(), PERIOD);
    return CpuSeconds() - start;
}

// Silence from a fresh engine, and from one that has just played eight
// heavy notes, had them released and let their tails end: both should cost
// the same, the second no more than 1.1 times the first.
void Silence()
{
    constexpr double SECONDS = 600;
    FmEngine fresh(RATE);
    double freshCost = 1e9;
    double playedCost = 1e9;
    for (int run = 0; run < 3; ++run) {
        freshCost = std::min(freshCost, SilenceCost(fresh, SECONDS));

        Tx81zSimulator synth;
        FmEngine engine(RATE);
        SimulatorSound sound(engine);
        HeavyVoice(synth.state(), 0);
        sound.sync(synth.state());
        synth.setListener(&sound);
        for (std::uint8_t key = 48; key < 48 + 8 * 3; key += 3) {
            const std::uint8_t on[3] = {0x90, key, 100};
            synth.send(on);
        }
        SilenceCost(engine, 1.0);
        for (std::uint8_t key = 48; key < 48 + 8 * 3; key += 3) {
            const std::uint8_t off[3] = {0x80, key, 0};
            synth.send(off);
        }
        SilenceCost(engine, 3.0);   // the releases and the outputs' high pass end
        if (engine.soundingNotes() != 0)
            std::printf("  (%d notes still sounding)\n", engine.soundingNotes());
        playedCost = std::min(playedCost, SilenceCost(engine, SECONDS));
        synth.setListener(nullptr);
    }
    std::printf("silence, fresh engine:            %8.0f x real time (%.4f %% of a core)\n", SECONDS / freshCost,
                100.0 * freshCost / SECONDS);
    std::printf("silence, after 8 notes ended:     %8.0f x real time (%.4f %% of a core; %.2f x the fresh engine's cost, goal <= 1.1)\n",
                SECONDS / playedCost, 100.0 * playedCost / SECONDS, playedCost / freshCost);
}

// An audio thread that renders one period every 5.3 ms, as a device would
// ask for it, while the main thread plays notes into the simulator as its
// MIDI input would. For each note: how many periods it waited, and the wall
// time from the note-on to the start of the period that carries it.
void NoteOnLatency()
{
    Tx81zSimulator synth;
    FmEngine engine(RATE);
    SimulatorSound sound(engine);
    HeavyVoice(synth.state(), 0);
    sound.sync(synth.state());
    synth.setListener(&sound);

    using Clock = std::chrono::steady_clock;
    std::atomic<bool> stop{false};
    std::atomic<bool> waiting{false};
    std::atomic<long> started{0};                // periods begun so far
    std::atomic<long> heardIn{-1};               // the period the note came out in
    std::atomic<Clock::rep> heardStart{0};       // when that period began
    std::atomic<long> firstFrame{-1};
    std::thread audio([&] {
        std::vector<float> block(2 * PERIOD);
        const auto period = std::chrono::nanoseconds(static_cast<long>(PERIOD * 1e9 / RATE));
        auto next = Clock::now();
        while (!stop.load()) {
            const long index = started.fetch_add(1) + 1;
            const Clock::time_point begun = Clock::now();
            engine.render(block.data(), PERIOD);
            if (waiting.load()) {
                const auto sounding = std::find_if(block.begin(), block.end(), [](float v) { return v != 0.0f; });
                if (sounding != block.end()) {
                    heardStart.store(begun.time_since_epoch().count());
                    firstFrame.store(static_cast<long>((sounding - block.begin()) / 2));
                    heardIn.store(index);
                    waiting.store(false);
                }
            }
            next += period;
            std::this_thread::sleep_until(next);
        }
    });

    std::vector<double> latencies;
    int nextPeriod = 0;
    long latestFrame = 0;
    constexpr int TRIALS = 100;
    for (int trial = 0; trial < TRIALS; ++trial) {
        std::this_thread::sleep_for(std::chrono::microseconds(1000 + 397 * (trial % 13)));
        waiting.store(true);
        const std::uint8_t on[3] = {0x90, 69, 100};
        const long before = started.load();
        const Clock::time_point sent = Clock::now();
        synth.send(on);
        while (waiting.load())
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        nextPeriod += heardIn.load() == before + 1;
        latencies.push_back(
            std::chrono::duration<double, std::milli>(Clock::time_point(Clock::duration(heardStart.load())) - sent).count());
        latestFrame = std::max(latestFrame, firstFrame.load());
        const std::uint8_t silence[3] = {0xB0, 120, 0};
        synth.send(silence);
        std::this_thread::sleep_for(std::chrono::milliseconds(12));
    }
    stop.store(true);
    audio.join();
    std::sort(latencies.begin(), latencies.end());
    const double period = PERIOD * 1000.0 / RATE;
    std::printf("note-on to first sample: in the next period after it came in %d of %d times (goal: within one period)\n",
                nextPeriod, TRIALS);
    std::printf("  from the note-on to the start of that period: median %.2f ms, worst %.2f ms (period %.2f ms)\n",
                latencies[latencies.size() / 2], latencies.back(), period);
    std::printf("  the note sounds from frame %ld of that period on\n", latestFrame);
}

} // namespace

int main()
{
    // The best of three runs: the machine is shared, and the slower runs
    // measure the neighbours as much as the engine.
    for (int algorithm : {0, 4, 7}) {
        const double ratio = std::max({RealTimeRatio(algorithm), RealTimeRatio(algorithm), RealTimeRatio(algorithm)});
        std::printf("render, 8 voices, ALG %d, feedback and LFO on:   %7.0f x real time at 48 kHz (%.2f %% of a core; goal >= 100 x)\n",
                    algorithm + 1, ratio, 100.0 / ratio);
    }
    Silence();
    NoteOnLatency();
    return 0;
}
