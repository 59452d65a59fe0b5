// Benchmark of the performance editor: page 1 opening, one instrument's voice change, a performance bank received in real time.
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>

#include "bench_support.h"
#include "headless_backend.h"
#include "input.h"
#include "machine.h"
#include "tx81zpe1.h"
#include "user.h"
#include "wcl.h"
#include "window_manager.h"

namespace {

using Clock = std::chrono::steady_clock;

// Page 1 opened (68 controls, eight 160-line voice lists, the record sent),
// then voice changes of instrument 3 until both their messages are on the wire.
int PageOpeningAndVoiceChange(HWND owner)
{
    HeadlessBackend& backend = TheHeadlessBackend();
    constexpr int RUNS = 50;
    constexpr int CHANGES = 20;
    constexpr int VOICE_OF_INSTRUMENT_3 = 132;
    double openMilliseconds = 0;
    double changeCpu = 0;
    double changeWall = 0;
    int changes = 0;
    int messages = 0;
    Clock::time_point sentAt;
    TheMachine().wireLog().setListener([&](const WireLog::Message&) {
        sentAt = Clock::now();
        ++messages;
    });
    for (int run = 0; run < RUNS; ++run) {
        Clock::time_point start;
        backend.queueInput([&] {
            openMilliseconds += Milliseconds(Clock::now() - start);
            for (int k = 0; k < CHANGES; ++k) {
                const int before = messages;
                const double cpu = CpuSeconds();
                const auto wall = Clock::now();
                UserSelect(GetDlgItem(GetActiveWindow(), VOICE_OF_INSTRUMENT_3), k % 2 ? 127 : 159, false);
                MSG msg;
                while (messages < before + 2 && GetMessage(&msg, 0, 0, 0))   // the loop takes the choice ...
                    DispatchMessage(&msg);                                   // ... and the box sends it
                changeCpu += CpuSeconds() - cpu;
                changeWall += Milliseconds(sentAt - wall);
                ++changes;
            }
            UserKey(GetActiveWindow(), VK_ESCAPE);
        });
        start = Clock::now();
        ModalDialog("PERF1", PERF_PAGE1, owner);
    }
    TheMachine().wireLog().setListener(nullptr);
    std::printf("performance page 1 opened (68 controls, 8 voice lists of 160, record sent): %.3f ms (goal: under 20 ms)\n",
                openMilliseconds / RUNS);
    std::printf("voice change until both messages are on the wire: %.4f ms CPU, %.4f ms elapsed (goal: under 0.2 ms CPU)\n",
                changeCpu * 1000 / changes, changeWall / changes);
    return messages == RUNS * (1 + 2 * CHANGES) ? 0 : 1;
}

int BankInRealTime()
{
    TheMachine().setRealTime(true);
    PMEM bank{};
    const double floor = 2450 * 320e-6;
    const auto start = Clock::now();
    const int result = midi->GetPatch(&bank);
    const double wall = Milliseconds(Clock::now() - start) / 1000;
    TheMachine().setRealTime(false);
    std::printf("performance bank received, real time: %.3f s, %.4f x the wire floor of %.3f s (goal: within 1.02)\n",
                wall, wall / floor, floor);
    return result == 0 ? 0 : 1;
}

} // namespace

int main()
{
    SetBackend(&TheHeadlessBackend());   // no screen: the headless backend answers the boxes
    // The editor writes PCED.DMP where it runs: a scratch directory.
    const std::filesystem::path scratch = std::filesystem::temp_directory_path() / "wexo-perf-bench";
    std::filesystem::create_directories(scratch);
    std::filesystem::current_path(scratch);
    setenv("WEXO_INI", (scratch / "win.ini").c_str(), 1);

    Tx81zMidi link;
    link.ConfigChanel(0);
    midi = &link;
    TheMachine().simulator().setDevice(0);
    int failures = PageOpeningAndVoiceChange(BenchOwner());
    failures += BankInRealTime();
    midi = nullptr;
    std::filesystem::remove_all(scratch);
    if (failures)
        std::printf("%d parts failed\n", failures);
    return failures == 0 ? 0 : 1;
}
