// Benchmark of the MIDI link: prints the CPU cost of a parameter change and a bank receive, the real-time bank receive, and a receive during a flood.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <thread>

#include "bench_support.h"
#include "io401.h"
#include "machine.h"
#include "tx81zmid.h"
#include "scratch_home.h"

namespace {

double WallSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

template <typename Work> double CpuPerRun(int runs, Work work)
{
    const double start = CpuSeconds();
    for (int k = 0; k < runs; ++k)
        work();
    return (CpuSeconds() - start) / runs;
}

} // namespace

int main()
{
    const ScratchHome home;   // a profile of defaults: the link reads its settings there
    Tx81zMidi link;
    link.ConfigChanel(0);
    midi = &link;
    TheMachine().simulator().setDevice(0);

    MidiParam attack(39, GROUP_VCED);
    const double change = CpuPerRun(2000, [&] { attack.SendParam(20); });
    std::printf("parameter change, whole stack, instant:   %8.3f us CPU\n", change * 1e6);

    VMEM bank{};
    int failures = 0;
    const double receive = CpuPerRun(50, [&] { failures += link.GetPatch(&bank) != 0; });
    std::printf("32-voice bank receive, instant:           %8.3f ms CPU   (goal < 5 ms)\n", receive * 1e3);

    TheMachine().setRealTime(true);
    const double floor = 4104 * 320e-6;
    const double start = WallSeconds();
    failures += link.GetPatch(&bank) != 0;
    const double wall = WallSeconds() - start;
    std::printf("32-voice bank receive, real time:         %8.3f s, %.4f x the wire floor of %.3f s   (goal <= 1.05)\n",
                wall, wall / floor, floor);

    // A far side that sends System Exclusive junk without pause, a few MB a
    // second, while the program asks for a bank it will never get whole.
    TheMachine().simulator().setPowered(false);
    std::atomic<bool> flooding{true};
    std::atomic<std::size_t> held{0};
    std::thread flood([&] {
        Mpu401& mpu = TheMachine().mpu();
        for (unsigned long k = 0; flooding; ++k) {
            mpu.receive(k % 1000 == 0 ? 0xF0 : static_cast<std::uint8_t>(k & 0x7F), std::chrono::steady_clock::now());
            if (k % 1024 == 0) {
                held = std::max(held.load(), mpu.bytesHeld());
                std::this_thread::sleep_for(std::chrono::microseconds{200});
            }
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds{50});   // the flood under way before the command
    io401_putcmd(0x97);   // System Exclusive let through to the program
    const double drainStart = WallSeconds();
    syncronizeMPU();
    std::printf("drain during a flood, real time:           %8.3f s   (bound: %ld polls)\n",
                WallSeconds() - drainStart, IO401_DRAIN_POLLS);
    const double floodStart = WallSeconds();
    const int floodResult = link.GetPatch(&bank);
    const double floodWall = WallSeconds() - floodStart;
    flooding = false;
    flood.join();
    std::printf("32-voice bank receive during a flood, real time: %.3f s to give up (%s), at most %zu bytes held (limit %zu)\n",
                floodWall, floodResult == 0 ? "took junk for a bank" : "failed as it must", held.load(),
                Mpu401::INPUT_LIMIT);
    failures += floodResult == 0;

    if (failures)
        std::printf("%d transfers failed\n", failures);
    return failures == 0 ? 0 : 1;
}
