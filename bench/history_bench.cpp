// Benchmark of undo and redo: 500 steps taken and undone, by the history alone and through voice page 1 to the simulator.
#include <chrono>
#include <cstdio>
#include <ctime>

#include "bench_support.h"
#include "edit_history.h"
#include "edit_session.h"
#include "headless_backend.h"
#include "input.h"
#include "machine.h"
#include "scratch_home.h"
#include "tx81zvp1.h"
#include "user.h"
#include "wcl.h"

namespace {

constexpr int STEPS = 500;
constexpr int RUNS = 20;

// Puts nothing back: what the history itself costs.
class NoTarget final : public HistoryTarget {
public:
    long put = 0;
    void PutControl(const ControlStep&, WORD, WORD) override { ++put; }
    void PutText(const TextStep&, const StepText&) override { ++put; }
    void PutRecord(const RecordImage&, const CompareState&) override { ++put; }
};

void HistoryAlone()
{
    NoTarget target;
    const double start = CpuSeconds();
    for (int run = 0; run < RUNS; ++run) {
        EditHistory history;
        for (int k = 0; k < STEPS; ++k) {
            const WORD from = static_cast<WORD>(k % 2 ? 5 : 10);
            const WORD to = static_cast<WORD>(k % 2 ? 10 : 5);
            history.ControlMoved(ControlStep{.page = "VOICE1", .ident = 108, .kind = StepControl::Slider,
                                             .group = GROUP_VCED, .param = 39, .before = from, .after = to,
                                             .valueBefore = static_cast<WORD>(31 - from),
                                             .valueAfter = static_cast<WORD>(31 - to),
                                             .action = static_cast<DWORD>(k + 1)});
        }
        while (history.Undo(target)) {
        }
    }
    std::printf("history alone, %d steps taken and undone: %.4f ms CPU (%ld put back)\n", STEPS,
                (CpuSeconds() - start) * 1000 / RUNS, target.put / RUNS);
}

// One message of the program's loop taken and handled.
void Dispatch()
{
    MSG msg;
    GetMessage(&msg, 0, 0, 0);
    DispatchMessage(&msg);
}

void ThroughVoicePage()
{
    HeadlessBackend& backend = TheHeadlessBackend();
    const HWND owner = BenchOwner();
    Tx81zMidi link;
    link.ConfigChanel(0);
    midi = &link;
    double taken = 0, undone = 0;
    long messages = 0;
    TheMachine().wireLog().setListener([&](const WireLog::Message&) { ++messages; });
    for (int run = 0; run < RUNS; ++run) {
        backend.queueInput([&] {
            const HWND page = GetActiveWindow();
            const HWND slider = GetDlgItem(page, 108);
            double start = CpuSeconds();
            for (int k = 0; k < STEPS; ++k) {
                UserScroll(slider, SB_THUMBPOSITION, k % 2 ? 5 : 10);   // one drag each
                Dispatch();
                UserScroll(slider, SB_ENDSCROLL, 0);
                Dispatch();
            }
            taken += CpuSeconds() - start;
            messages = 0;
            start = CpuSeconds();
            for (int k = 0; k < STEPS; ++k) {
                UserMenu(page, CMD_UNDO);
                Dispatch();
            }
            undone += CpuSeconds() - start;
            UserKey(page, VK_ESCAPE);
        });
        ModalDialog("VOICE1", VOICE_PAGE1, owner);
    }
    TheMachine().wireLog().setListener(nullptr);
    std::printf("voice page 1, %d slider drags taken: %.3f ms CPU\n", STEPS, taken * 1000 / RUNS);
    std::printf("voice page 1, %d steps undone, each sent to the simulator (%ld messages): %.3f ms CPU "
                "(goal for taking and undoing: under 5 ms)\n",
                STEPS, messages, undone * 1000 / RUNS);
    std::printf("voice page 1, %d steps taken and undone: %.3f ms CPU\n", STEPS, (taken + undone) * 1000 / RUNS);
    midi = nullptr;
}

} // namespace

int main()
{
    const ScratchHome home;   // the voice editor writes its dump files
    SetBackend(&TheHeadlessBackend());   // no screen: the headless backend runs the page
    HistoryAlone();
    ThroughVoicePage();
    return 0;
}
