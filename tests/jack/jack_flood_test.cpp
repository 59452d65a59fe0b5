// A far side that floods the link through JACK: receives end within their wait and memory stays bounded.
#include <gtest/gtest.h>

#include <jack/jack.h>
#include <jack/midiport.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>

#include "headless_backend.h"
#include "io401.h"
#include "machine.h"
#include "midi_devices.h"
#include "midi_ports.h"
#include "sim_launcher.h"
#include "tx81zmid.h"

namespace {

using namespace std::chrono_literals;

// A port pair on the JACK server whose output sends System Exclusive junk in
// every period, as much as the period's buffer holds; what comes in is ignored.
class JunkSender {
public:
    JunkSender() : name_("junk-" + std::to_string(getpid()))
    {
        jack_status_t status{};
        client_ = jack_client_open(name_.c_str(), JackNoStartServer, &status);
        if (client_ == nullptr)
            return;
        in_ = jack_port_register(client_, "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
        out_ = jack_port_register(client_, "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
        jack_set_process_callback(client_, Process, this);
        if (in_ == nullptr || out_ == nullptr || jack_activate(client_) != 0) {
            jack_client_close(client_);
            client_ = nullptr;
        }
    }
    ~JunkSender()
    {
        if (client_ != nullptr)
            jack_client_close(client_);
    }

    bool open() const { return client_ != nullptr; }
    // The pair as Wexo lists it.
    std::string device() const { return "JACK: " + CommonPortName(name_ + ":in"); }
    unsigned long bytesSent() const { return sent_; }

private:
    static int Process(jack_nframes_t frames, void* self)
    {
        auto* sender = static_cast<JunkSender*>(self);
        void* buffer = jack_port_get_buffer(sender->out_, frames);
        jack_midi_clear_buffer(buffer);
        // Dumps of a voice bank's format and count whose data never add up.
        constexpr std::size_t SIZE = 1000;
        while (jack_midi_max_event_size(buffer) >= SIZE) {
            jack_midi_data_t* event = jack_midi_event_reserve(buffer, 0, SIZE);
            if (event == nullptr)
                break;
            event[0] = 0xF0;
            event[1] = 0x43;
            event[2] = 0x00;
            event[3] = 0x04;
            for (std::size_t k = 4; k + 1 < SIZE; ++k)
                event[k] = static_cast<jack_midi_data_t>(k & 0x7F);
            event[SIZE - 1] = 0xF7;
            sender->sent_ += SIZE;
        }
        return 0;
    }

    std::string name_;
    jack_client_t* client_ = nullptr;
    jack_port_t* in_ = nullptr;
    jack_port_t* out_ = nullptr;
    std::atomic<unsigned long> sent_{0};
};

// The process's resident memory in bytes.
long ResidentBytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

TEST(JackFlood, ReceiveEndsWithinItsWaitAndMemoryStaysBounded)
{
    const std::string problem = JackServerProblem();
    if (!problem.empty())
        GTEST_SKIP() << problem;
    JunkSender junk;
    ASSERT_TRUE(junk.open());
    ASSERT_TRUE(ConnectMidiDevice(junk.device())) << junk.device();
    TheMachine().mpu().reset();
    MPU_PORT_DATA = 0x330;
    MPU_PORT_STAT = 0x331;
    Tx81zMidi link;
    link.ConfigChanel(0);
    midi = &link;
    const long before = ResidentBytes();

    std::this_thread::sleep_for(1s);   // the program idle, the flood going on
    const unsigned long idleFlood = junk.bytesSent();
    EXPECT_LE(TheMachine().mpu().bytesHeld(), Mpu401::INPUT_LIMIT);

    VMEM bank{};
    const unsigned long polls = io401_polls();
    EXPECT_EQ(link.GetPatch(&bank), -1);
    // The drain, the request, the wait for a start with one message begun, 0x96.
    EXPECT_LE(io401_polls() - polls, IO401_DRAIN_POLLS + 1001 * IO401_POLLS + 4104L * IO401_POLLS + 10 * IO401_POLLS);
    EXPECT_LE(TheMachine().mpu().bytesHeld(), Mpu401::INPUT_LIMIT);
    EXPECT_GT(idleFlood, 1000000u) << "the flood was too thin to show anything";
    EXPECT_LT(ResidentBytes() - before, 64L << 20);

    midi = nullptr;
    ConnectMidiDevice(SIMULATOR_DEVICE);
}

} // namespace
