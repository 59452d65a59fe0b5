// Benchmark through a real JACK MIDI connection: the 32-voice bank receive from tx81z-sim at wire speed, and a parameter change's way to the far side.
#include <RtMidi.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <unistd.h>
#include <vector>

#include "headless_backend.h"
#include "input.h"
#include "machine.h"
#include "midi_devices.h"
#include "sim_launcher.h"
#include "tx81zmid.h"
#include "tx81zvp1.h"
#include "user.h"
#include "wcl.h"
#include "scratch_home.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double WIRE_FLOOR = 4104 * 320e-6;   // a 32-voice bank at 31250 baud, in seconds
constexpr int BANK_RUNS = 3;
constexpr int CHANGE_RUNS = 200;
constexpr unsigned LATENCY_PERIOD = 64;

double Seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

int BankReceive(Tx81zMidi& link)
{
    SimProcess sim;
    if (!sim.start(TX81Z_SIM, {"--api", "jack", "--wire-speed", "--audio", "none", "--name", "jack-bench-" + std::to_string(getpid()) + "-sim"})
        || !ConnectMidiDevice(sim.device())) {
        std::printf("bank receive: tx81z-sim did not come up: %s\n", sim.problem().c_str());
        return 1;
    }
    int failures = 0;
    double best = 1e9;
    double total = 0;
    for (int k = 0; k < BANK_RUNS; ++k) {
        VMEM bank{};
        const Clock::time_point start = Clock::now();
        failures += link.GetPatch(&bank) != 0;
        const double wall = Seconds(Clock::now() - start);
        best = std::min(best, wall);
        total += wall;
    }
    std::printf("32-voice bank receive through JACK, tx81z-sim at wire speed (period %u frames):\n"
                "    best %.3f s, mean %.3f s = %.3f x the wire floor of %.3f s   (goal <= 1.1)\n",
                JackPeriodFrames(), best, total / BANK_RUNS, total / BANK_RUNS / WIRE_FLOOR, WIRE_FLOOR);
    ConnectMidiDevice(SIMULATOR_DEVICE);
    return failures;
}

// The far side of the parameter change: a pair of ports in this process, the arrival time stamped in its callback.
struct FarSide {
    static void Arrived(double, std::vector<unsigned char>*, void* self)
    {
        static_cast<FarSide*>(self)->at.store(Clock::now().time_since_epoch().count());
    }
    std::atomic<Clock::rep> at{0};
};

int ChangeLatency()
{
    const unsigned before = JackPeriodFrames();
    const bool changed = before != LATENCY_PERIOD && SetJackPeriodFrames(LATENCY_PERIOD);
    const std::string name = "jack-bench-" + std::to_string(getpid()) + "-far";
    FarSide far;
    int failures = 0;
    try {
        RtMidiIn in(RtMidi::UNIX_JACK, name);
        in.ignoreTypes(false, true, true);
        in.setCallback(FarSide::Arrived, &far);
        in.openVirtualPort("in");
        RtMidiOut out(RtMidi::UNIX_JACK, name);
        out.openVirtualPort("out");
        if (!ConnectMidiDevice("JACK: " + name)) {
            std::printf("parameter change: cannot connect to the far side\n");
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds{100});
        std::vector<double> times;
        // The moves are made on voice page 1 as a user's would be: one click on
        // OP1's attack-rate arrow, taken by the program's loop and sent by the slider.
        TheHeadlessBackend().queueInput([&] {
            const HWND attack = GetDlgItem(GetActiveWindow(), 108);
            std::this_thread::sleep_for(std::chrono::milliseconds{100});   // the voice sent at opening has gone by
            for (int k = 0; k < CHANGE_RUNS; ++k) {
                far.at = 0;
                const Clock::time_point start = Clock::now();
                UserScroll(attack, k % 2 ? SB_LINEUP : SB_LINEDOWN, 0);
                MSG msg;
                GetMessage(&msg, 0, 0, 0);
                DispatchMessage(&msg);
                while (far.at == 0 && Clock::now() - start < std::chrono::milliseconds{500})
                    std::this_thread::sleep_for(std::chrono::microseconds{20});
                if (far.at == 0) {
                    ++failures;
                    continue;
                }
                times.push_back(Seconds(Clock::duration{far.at.load()} - start.time_since_epoch()));
                std::this_thread::sleep_for(std::chrono::milliseconds{3});
            }
            UserKey(GetActiveWindow(), VK_ESCAPE);
        });
        ModalDialog("VOICE1", VOICE_PAGE1, 0);
        ConnectMidiDevice(SIMULATOR_DEVICE);
        std::sort(times.begin(), times.end());
        if (!times.empty())
            std::printf("slider move on voice page 1 to its message at the far side through JACK (period %u frames at %u Hz):\n"
                        "    median %.3f ms, 95th percentile %.3f ms, worst %.3f ms   (goal < 2 ms)\n",
                        JackPeriodFrames(), JackSampleRate(), times[times.size() / 2] * 1e3,
                        times[times.size() * 95 / 100] * 1e3, times.back() * 1e3);
    } catch (const RtMidiError& error) {
        std::printf("parameter change: %s\n", error.getMessage().c_str());
        ++failures;
    }
    if (changed)
        SetJackPeriodFrames(before);
    if (failures)
        std::printf("    %d changes did not arrive\n", failures);
    return failures;
}

} // namespace

int main()
{
    SetBackend(&TheHeadlessBackend());   // no screen: the headless backend answers the boxes
    const ScratchHome home;   // the voice editor writes its dump files
    const std::string problem = JackServerProblem();
    if (!problem.empty()) {
        std::printf("jack_bench skipped: %s\n", problem.c_str());
        return 0;
    }
    Tx81zMidi link;
    link.ConfigChanel(0);
    midi = &link;
    const int failures = BankReceive(link) + ChangeLatency();
    midi = nullptr;
    return failures == 0 ? 0 : 1;
}
