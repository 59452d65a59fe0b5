// End-to-end through JACK: the program's voice and note reach tx81z-sim, which plays through RtAudio's JACK backend into a capture client of the test.
#include <gtest/gtest.h>

#include <jack/jack.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "fm_signal.h"
#include "fm_test_voice.h"
#include "io401.h"
#include "machine.h"
#include "midi_devices.h"
#include "sim_launcher.h"
#include "tx81zmid.h"

namespace {

constexpr double CAPTURE_SECONDS = 1.5;

// A JACK client with two audio inputs that records what reaches them into
// buffers made beforehand (nothing allocates on JACK's thread).
class Capture {
public:
    explicit Capture(const std::string& name)
    {
        jack_status_t status{};
        client_ = jack_client_open(name.c_str(), JackNoStartServer, &status);
        if (client_ == nullptr)
            return;
        rate_ = jack_get_sample_rate(client_);
        for (int k = 0; k < 2; ++k) {
            ports_[k] = jack_port_register(client_, k == 0 ? "in_1" : "in_2", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
            samples_[k].assign(static_cast<std::size_t>(CAPTURE_SECONDS * rate_), 0.0f);
        }
        jack_set_process_callback(client_, &Capture::Process, this);
        jack_activate(client_);
    }
    ~Capture()
    {
        if (client_ != nullptr) {
            jack_deactivate(client_);
            jack_client_close(client_);
        }
    }
    bool open() const { return client_ != nullptr; }

    // Connects the first two audio outputs of the client whose name starts with `prefix`.
    bool connectFrom(const std::string& prefix)
    {
        const char** outputs = jack_get_ports(client_, nullptr, JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput);
        std::vector<std::string> found;
        for (const char** port = outputs; port != nullptr && *port != nullptr; ++port)
            if (std::string(*port).rfind(prefix, 0) == 0)
                found.emplace_back(*port);
        jack_free(outputs);
        if (found.size() < 2)
            return false;
        return jack_connect(client_, found[0].c_str(), jack_port_name(ports_[0])) == 0 &&
               jack_connect(client_, found[1].c_str(), jack_port_name(ports_[1])) == 0;
    }

    void start() { recording_.store(true); }
    // Waits until the buffers are full (at most twice their length).
    void wait() const
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(2 * CAPTURE_SECONDS + 1);
        while (written_.load() < samples_[0].size() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds{20});
    }
    const std::vector<float>& channel(int k) const { return samples_[k]; }
    double rate() const { return rate_; }

private:
    static int Process(jack_nframes_t frames, void* self)
    {
        auto* capture = static_cast<Capture*>(self);
        if (!capture->recording_.load())
            return 0;
        const std::size_t at = capture->written_.load();
        const std::size_t room = capture->samples_[0].size() - at;
        const std::size_t count = std::min<std::size_t>(frames, room);
        for (int k = 0; k < 2; ++k) {
            const auto* in = static_cast<const float*>(jack_port_get_buffer(capture->ports_[k], frames));
            std::memcpy(capture->samples_[k].data() + at, in, count * sizeof(float));
        }
        capture->written_.store(at + count);
        return 0;
    }

    jack_client_t* client_ = nullptr;
    jack_port_t* ports_[2] = {};
    std::vector<float> samples_[2];
    double rate_ = 48000;
    std::atomic<bool> recording_{false};
    std::atomic<std::size_t> written_{0};
};

// One channel message through the interface, as the program sends one.
void SendChannelMessage(std::initializer_list<unsigned char> message)
{
    io401_putcmd(0xD7);   // track 8
    for (unsigned char byte : message)
        io401_putdata(byte);
}

} // namespace

TEST(JackSoundTest, TheSimPlaysTheProgramsNoteThroughJackAtItsPitch)
{
    const std::string problem = JackServerProblem();
    if (!problem.empty())
        GTEST_SKIP() << problem;
    const std::string name = "tx81z-sim-" + std::to_string(getpid()) + "-sound";
    SimProcess sim;
    ASSERT_TRUE(sim.start(TX81Z_SIM, {"--api", "jack", "--device", "1", "--name", name, "--audio", "JACK: system"}))
        << sim.problem();
    Capture capture("wexo-capture-" + std::to_string(getpid()));
    ASSERT_TRUE(capture.open());
    ASSERT_TRUE(capture.connectFrom(name)) << "no audio ports of " << name;

    ASSERT_TRUE(ConnectMidiDevice(sim.device())) << sim.device();
    TheMachine().mpu().reset();
    MPU_PORT_DATA = 0x330;
    MPU_PORT_STAT = 0x331;
    Tx81zMidi link;
    link.ConfigChanel(0);
    link.ConfigMPUtrack(7);
    midi = &link;
    const TestVoice sine;   // one carrier at ratio 1.00
    VCED voice;
    ACED extra;
    std::memcpy(&voice, sine.vced.data(), sizeof voice);
    std::memcpy(&extra, sine.aced.data(), sizeof extra);
    EXPECT_EQ(link.SndPatch(&extra), 0);
    EXPECT_EQ(link.SndPatch(&voice), 0);

    SendChannelMessage({0x90, 69, 100});   // A3
    capture.start();
    capture.wait();
    SendChannelMessage({0x80, 69, 0});
    midi = nullptr;
    ConnectMidiDevice(SIMULATOR_DEVICE);

    for (int k = 0; k < 2; ++k) {
        const std::vector<float>& heard = capture.channel(k);
        const auto first = std::find_if(heard.begin(), heard.end(), [](float v) { return std::abs(v) > 0.01f; });
        ASSERT_NE(first, heard.end()) << "output " << k + 1 << " stayed silent";
        const auto start = static_cast<std::size_t>(first - heard.begin()) + static_cast<std::size_t>(0.02 * capture.rate());
        ASSERT_LT(start + static_cast<std::size_t>(0.5 * capture.rate()), heard.size()) << "the note came late";
        const std::span<const float> steady(heard.data() + start, static_cast<std::size_t>(0.5 * capture.rate()));
        EXPECT_NEAR(Cents(FrequencyOf(steady, capture.rate()), 440), 0, 1) << "output " << k + 1;
        EXPECT_GT(PeakOf(steady), 0.1) << "output " << k + 1;
    }
}
