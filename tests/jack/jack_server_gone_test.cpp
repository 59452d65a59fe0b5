// The link when the JACK server under its port goes away: sends fail at once, none hangs, and the port can be left.
#include <gtest/gtest.h>

#include <RtMidi.h>
#include <jack/jack.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "io401.h"
#include "machine.h"
#include "midi_devices.h"
#include "midi_ports.h"
#include "tx81zmid.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;

// A JACK server of this test's own (dummy driver), so that stopping it disturbs nobody else.
class PrivateJackServer {
public:
    PrivateJackServer() : name_("wexo-gone-" + std::to_string(getpid()))
    {
        setenv("JACK_DEFAULT_SERVER", name_.c_str(), 1);
        const char* argv[] = {"jackd", "--no-realtime", "-n", name_.c_str(), "-d", "dummy", "-r", "48000",
                              "-p", "256", nullptr};
        if (posix_spawnp(&pid_, "jackd", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
            pid_ = -1;
            return;
        }
        for (auto until = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < until;) {
            jack_status_t status{};
            if (jack_client_t* probe = jack_client_open("probe", JackNoStartServer, &status)) {
                jack_client_close(probe);
                running_ = true;
                return;
            }
            std::this_thread::sleep_for(50ms);
        }
    }
    ~PrivateJackServer() { stop(); }

    bool running() const { return running_; }
    void stop()
    {
        if (pid_ <= 0)
            return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
        running_ = false;
    }

private:
    std::string name_;
    pid_t pid_ = -1;
    bool running_ = false;
};

TEST(JackServerGone, SendsFailAtOnceAndThePortCanBeLeft)
{
    PrivateJackServer server;
    if (!server.running())
        GTEST_SKIP() << "no JACK server of its own could be started (Debian package jackd2)";
    // The far side, a port pair of this process. RtMidi's JACK ports cannot be
    // closed once their server has gone, so they are left to the end of the run.
    auto* farIn = new RtMidiIn(RtMidi::UNIX_JACK, "far");
    farIn->openVirtualPort("in");
    auto* farOut = new RtMidiOut(RtMidi::UNIX_JACK, "far");
    farOut->openVirtualPort("out");
    ASSERT_TRUE(ConnectMidiDevice("JACK: " + CommonPortName("far:in")));
    TheMachine().mpu().reset();
    MPU_PORT_DATA = 0x330;
    MPU_PORT_STAT = 0x331;
    Tx81zMidi link;
    midi = &link;
    VCED voice{};
    VMEM bank{};
    EXPECT_EQ(link.SndPatch(&voice), 0);

    server.stop();
    int sent = 0;
    while (link.SndPatch(&voice) == 0 && sent < 50) {   // until the server's end has been heard
        ++sent;
        std::this_thread::sleep_for(20ms);
    }
    EXPECT_LT(sent, 50);
    // More than RtMidi's own buffer holds: none of it may wait for a server that is gone.
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(link.SndPatch(&bank), -1);
    EXPECT_EQ(link.GetPatch(&voice), -1);

    EXPECT_TRUE(ConnectMidiDevice(SIMULATOR_DEVICE));
    EXPECT_EQ(link.SndPatch(&voice), 0);
    midi = nullptr;
}

} // namespace
