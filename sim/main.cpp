// tx81z-sim: the simulated TX81Z as a program of its own on a real MIDI port.
#include <atomic>
#include <csignal>
#include <cstdio>
#include <pthread.h>
#include <string>
#include <vector>

#include "audio_output.h"
#include "channel_assembler.h"
#include "paced_output.h"
#include "sim_options.h"
#include "sim_port.h"
#include "sim_load.h"
#include "sim_render.h"
#include "sim_sound.h"
#include "sysex_assembler.h"
#include "tx81z_simulator.h"

namespace {

// SIGTERM and SIGINT are taken by sigwait in main; blocked before any thread starts, so every thread inherits that.
sigset_t StopSignals()
{
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    return signals;
}

} // namespace

int main(int argc, char** argv)
{
    // A file-size limit makes a write fail with its message instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    if (argc == 2 && std::string(argv[1]) == "--help") {
        std::fputs(SIM_USAGE, stdout);
        return 0;
    }
    const std::optional<SimOptions> options = ParseSimOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!options) {
        std::fputs(SIM_USAGE, stderr);
        return 2;
    }
    if (options->listAudio) {
        for (const std::string& name : AudioOutputNames())
            std::printf("%s\n", name.c_str());
        return 0;
    }
    if (!options->render.empty())
        return RenderOffline(*options);
    const sigset_t stop = StopSignals();
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);

    Tx81zSimulator synth;
    synth.setDevice(options->device - 1);
    synth.setWireSpeed(options->wireSpeed);
    if (!options->load.empty() && !LoadIntoSimulator(synth, options->load, options->device - 1, stderr, [] {}))
        return 1;
    synth.setMemoryProtect(options->memoryProtect);
    SimSound sound(synth, options->audio, options->name);
    std::unique_ptr<SimPort> port;
    // What the output thread writes to: set once the port is open, and
    // handed over through an atomic, so the thread sees the port whole.
    std::atomic<SimPort*> writeTo{nullptr};
    {
        PacedOutput output([&writeTo](std::span<const std::uint8_t> piece) {
            if (SimPort* open = writeTo.load(std::memory_order_acquire))
                open->write(piece);
        });
        synth.connect(&output);
        SysExAssembler assembler([&synth](std::span<const std::uint8_t> message) { synth.send(message); });
        ChannelAssembler notes([&synth](std::span<const std::uint8_t> message) { synth.send(message); });
        std::string error;
        port = SimPort::Open(
            *options,
            [&assembler, &notes](std::span<const std::uint8_t> piece) {
                assembler.take(piece);
                notes.take(piece);
            },
            error);
        if (!port) {
            std::fprintf(stderr, "tx81z-sim: cannot open a MIDI port: %s\n", error.c_str());
            return 1;
        }
        writeTo.store(port.get(), std::memory_order_release);
        std::printf("tx81z-sim ready: %s\n", port->name().c_str());
        std::fflush(stdout);
        int signal = 0;
        sigwait(&stop, &signal);
        // The output first: its thread may be writing an answer to the port.
        output.stop();
        writeTo.store(nullptr, std::memory_order_release);
        port.reset();   // no more input, so nothing touches the synth now
        synth.connect(nullptr);
    }
    return 0;
}
