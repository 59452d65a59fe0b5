// tx81z-sim stopped while it answers a bank at wire speed: it ends at once and cleanly (built with ThreadSanitizer, without a report).
#include <gtest/gtest.h>

#include <RtMidi.h>

#include <chrono>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "midi_ports.h"
#include "sim_launcher.h"

namespace {

using namespace std::chrono_literals;

constexpr unsigned char BANK_REQUEST[] = {0xF0, 0x43, 0x20, 0x04, 0xF7};

TEST(SimStop, StoppedWhileItAnswersABankItEndsCleanly)
{
    const std::string problem = JackServerProblem();
    if (!problem.empty())
        GTEST_SKIP() << problem;
    // Into the answer's 1.3 s on the wire at several points, and once before it.
    for (const auto after : {0ms, 100ms, 500ms, 1000ms}) {
        SimProcess sim;
        ASSERT_TRUE(sim.start(TX81Z_SIM, {"--api", "jack", "--wire-speed", "--name",
                                          "tx81z-sim-" + std::to_string(getpid()) + "-stop"}))
            << sim.problem();
        MidiPortPair pair;
        for (const MidiPortPair& found : FindMidiPortPairs("asker"))
            if (found.name == sim.device())
                pair = found;
        ASSERT_FALSE(pair.output.empty()) << sim.device();
        RtMidiOut out(RtMidi::UNIX_JACK, "asker");
        for (unsigned k = 0; k < out.getPortCount(); ++k)
            if (out.getPortName(k) == pair.output)
                out.openPort(k, "out");
        ASSERT_TRUE(out.isPortOpen());
        out.sendMessage(BANK_REQUEST, sizeof BANK_REQUEST);
        std::this_thread::sleep_for(after);
        sim.stop();
        const int status = sim.exitStatus();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "after " << after.count() << " ms: status " << status;
        out.closePort();
    }
}

} // namespace
