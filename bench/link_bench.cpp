// Benchmark of the MIDI link: prints the CPU cost of a parameter change and a bank receive, and the real-time bank receive.
#include <chrono>
#include <cstdio>
#include <ctime>

#include "machine.h"
#include "tx81zmid.h"
#include "scratch_home.h"

namespace {

double CpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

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
    if (failures)
        std::printf("%d transfers failed\n", failures);
    return failures == 0 ? 0 : 1;
}
