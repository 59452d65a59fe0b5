// Rendering offline: loading voices and banks, the test phrase, the MIDI file's messages in time, the WAV file.
#include "sim_render.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <vector>

#include "file_contents.h"
#include "fm_engine.h"
#include "fm_records.h"
#include "midi_file.h"
#include "sim_load.h"
#include "simulator_sound.h"
#include "wav_file.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr unsigned RATE = 48000;
constexpr std::size_t BLOCK = 256;
constexpr double TAIL_SECONDS = 2.0;
constexpr std::size_t CHANNEL_OMNI = 16;

// Four notes up from C3, a note each 0.35 s, then the four together for 1.5 s,
// on every channel the selected voice or performance listens on.
std::vector<TimedMessage> TestPhrase(const Tx81zState& state)
{
    std::set<int> channels;
    if (state.playMode == Tx81zPlayMode::Single) {
        channels.insert(std::min<int>(state.system[1], 15));
    } else {
        for (std::size_t k = 0; k < 8; ++k)
            if ((state.pced[12 * k] & 0x0F) != 0)
                channels.insert(state.pced[12 * k + 3] >= CHANNEL_OMNI ? 0 : state.pced[12 * k + 3] & 0x0F);
    }
    constexpr std::uint8_t KEYS[] = {60, 64, 67, 72};
    std::vector<TimedMessage> phrase;
    const auto note = [&phrase](double at, int channel, std::uint8_t key, bool on) {
        phrase.push_back({at, {static_cast<std::uint8_t>((on ? 0x90 : 0x80) | channel), key, on ? std::uint8_t{100} : std::uint8_t{0}}});
    };
    for (int channel : channels) {
        for (std::size_t k = 0; k < 4; ++k) {
            note(0.35 * static_cast<double>(k), channel, KEYS[k], true);
            note(0.35 * static_cast<double>(k) + 0.3, channel, KEYS[k], false);
        }
        for (std::uint8_t key : KEYS) {
            note(1.4, channel, key, true);
            note(2.9, channel, key, false);
        }
    }
    std::stable_sort(phrase.begin(), phrase.end(),
                     [](const TimedMessage& a, const TimedMessage& b) { return a.seconds < b.seconds; });
    return phrase;
}

// Selects an internal voice or a performance as the instrument's panel would.
void Select(Tx81zState& state, const SimOptions& options)
{
    if (options.voice != 0) {
        const std::size_t slot = static_cast<std::size_t>(options.voice - 1) * FM_VOICE_SLOT_SIZE;
        FmUnpackVoiceSlot(std::span<const std::uint8_t, FM_VOICE_SLOT_SIZE>(&state.vmem[slot], FM_VOICE_SLOT_SIZE),
                          state.vced, state.aced);
        state.operatorMask = 0x0F;
        state.playMode = Tx81zPlayMode::Single;
    } else if (options.performance != 0) {
        const std::size_t slot = static_cast<std::size_t>(options.performance - 1) * FM_PERF_SLOT_SIZE;
        FmUnpackPerformanceSlot(std::span<const std::uint8_t, FM_PERF_SLOT_SIZE>(&state.pmem[slot], FM_PERF_SLOT_SIZE),
                                state.pced);
        state.playMode = Tx81zPlayMode::Performance;
    }
}

} // namespace

int RenderOffline(const SimOptions& options)
{
    Tx81zSimulator synth;
    synth.setDevice(options.device - 1);
    FmEngine engine(static_cast<float>(RATE));
    SimulatorSound sound(engine);
    sound.sync(synth.state());
    synth.setListener(&sound);

    // A file loaded here is no MIDI reception: its banks are stored whatever
    // the instrument's memory protection.
    synth.setMemoryProtect(false);
    std::string problem;
    if (!options.load.empty()
        && !LoadIntoSimulator(synth, options.load, options.device - 1, stderr,
                              [&engine] { engine.render(nullptr, 0); }))   // takes the events, so that the queue never fills
        return 1;
    Select(synth.state(), options);
    sound.sync(synth.state());

    std::vector<TimedMessage> messages;
    if (options.midiFile.empty()) {
        messages = TestPhrase(synth.state());
    } else {
        const FileBytes file = ReadFileBytes(options.midiFile);
        if (!file.ok) {
            std::fprintf(stderr, "tx81z-sim: cannot read %s: %s\n", options.midiFile.c_str(), file.reason.c_str());
            return 1;
        }
        std::optional<std::vector<TimedMessage>> parsed = ParseMidiFile(file.bytes, problem);
        if (!parsed) {
            std::fprintf(stderr, "tx81z-sim: %s: %s\n", options.midiFile.c_str(), problem.c_str());
            return 1;
        }
        messages = std::move(*parsed);
    }

    std::unique_ptr<WavFile> wav = WavFile::Create(options.render, RATE, problem);
    if (!wav) {
        std::fprintf(stderr, "tx81z-sim: cannot write %s: %s\n", options.render.c_str(), problem.c_str());
        return 1;
    }
    // However long the file says it lasts, the render stops where it is allowed to, and says so.
    const double lasts = (messages.empty() ? 0 : messages.back().seconds) + TAIL_SECONDS;
    const double allowed = options.maxSeconds;
    KeepFirstSeconds(messages, allowed);
    if (lasts > allowed)
        std::fprintf(stderr, "tx81z-sim: %s lasts %.1f s: rendering its first %.0f s (--max-seconds renders more)\n",
                     options.midiFile.empty() ? "the test phrase" : options.midiFile.c_str(), lasts, allowed);
    const double end = std::min(lasts, allowed);
    const auto total = static_cast<std::uint64_t>(end * RATE);
    std::vector<float> block(2 * BLOCK);
    std::size_t next = 0;
    for (std::uint64_t done = 0; done < total;) {
        // Every message due by the start of this block goes in first.
        while (next < messages.size() && messages[next].seconds * RATE <= static_cast<double>(done)) {
            synth.send(messages[next++].bytes);
            engine.render(nullptr, 0);
        }
        std::uint64_t frames = std::min<std::uint64_t>(BLOCK, total - done);
        if (next < messages.size())
            frames = std::min<std::uint64_t>(
                frames, std::max<std::uint64_t>(1, static_cast<std::uint64_t>(messages[next].seconds * RATE) - done));
        engine.render(block.data(), frames);
        if (!wav->write(std::span<const float>(block.data(), 2 * frames))) {
            std::fprintf(stderr, "tx81z-sim: cannot write %s\n", options.render.c_str());
            return 1;
        }
        done += frames;
    }
    synth.setListener(nullptr);
    std::printf("tx81z-sim rendered %.1f s into %s\n", end, options.render.c_str());
    return 0;
}
