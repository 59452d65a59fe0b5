// Benchmark of the effect editor, system setup, MT-260 panel and chord staff, headless, the simulator instant.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_support.h"
#include "headless_backend.h"
#include "mt260pe.h"
#include "input.h"
#include "machine.h"
#include "tx81zbke.h"
#include "tx81zchd.h"
#include "tx81zeff.h"
#include "tx81zsys.h"
#include "user.h"
#include "wcl.h"
#include "window_manager.h"

namespace {

using Clock = std::chrono::steady_clock;

// The dump files go to a scratch directory of their own.
std::string ScratchDirectory()
{
    char pattern[] = "/tmp/wexo-setup-bench-XXXXXX";
    const char* made = mkdtemp(pattern);
    if (!made || chdir(made) != 0) {
        std::fprintf(stderr, "setup_bench: no scratch directory\n");
        std::exit(1);
    }
    return made;
}

// Opens the dialog RUNS times, from the call until the program first waits
// for input; the messages sent meanwhile are counted.
void Opening(HWND owner, const char* name, DialogProc procedure, const char* what, const char* goal)
{
    constexpr int RUNS = 200;
    double total = 0;
    std::size_t dumps = 0;
    TheMachine().wireLog().setListener([&](const WireLog::Message&) { ++dumps; });
    for (int run = 0; run < RUNS; ++run) {
        Clock::time_point start;
        TheHeadlessBackend().queueInput([&] {
            total += Milliseconds(Clock::now() - start);
            UserKey(GetActiveWindow(), VK_ESCAPE);
        });
        start = Clock::now();
        ModalDialog(name, procedure, owner);
    }
    TheMachine().wireLog().setListener(nullptr);
    std::printf("%s opened (%s, %zu message%s sent per opening): %.3f ms (goal: %s)\n", name, what, dumps / RUNS,
                dumps / RUNS == 1 ? "" : "s", total / RUNS, goal);
}

BOOL PaintChords(HWND hDlg, UINT message, WPARAM, LPARAM)
{
    if (message != WM_INITDIALOG)
        return FALSE;
    constexpr int RUNS = 2000;
    const auto start = Clock::now();
    for (int k = 0; k < RUNS; ++k) {
        InvalidateRect(hDlg, nullptr, TRUE);   // each paint starts from a cleared window
        chord_staff::MyPaint(hDlg);
    }
    const double each = Milliseconds(Clock::now() - start) / RUNS;
    std::printf("chord staff painted (default chords, %zu primitives): %.4f ms (goal: under 2 ms)\n",
                WindowManager::instance().find(hDlg)->display.size(), each);
    EndDialog(hDlg, 0);
    return TRUE;
}

} // namespace

int main()
{
    SetBackend(&TheHeadlessBackend());   // no screen: the headless backend answers the boxes
    const std::string directory = ScratchDirectory();
    TheMachine().setRealTime(false);
    const HWND owner = BenchOwner();
    Tx81zMidi link;
    link.ConfigChanel(0);
    midi = &link;

    EFFBD effect = DEFAULT_EFFBD;
    link.PatchToFile("EFFBD.DMP", &effect);
    Opening(owner, "EFFECTS", EFFECT_DIAL, "dump file read, controls built, bulk dump sent", "under 10 ms");
    SYSBD setup{.tune = 64, .midbch = 0, .midtch = 0, .pcinf = 1, .coinf = 1, .pbsw = 1, .notesw = 0,
                .sysavl = 1, .mlock = 0, .cmbin = 0, .at = 1, .id = {}};
    for (char& c : setup.id)
        c = ' ';
    link.PatchToFile("SYSBD.DMP", &setup);
    Opening(owner, "SYSSETUP", SETUP_DIAL, "dump file read, controls built, bulk dump sent", "under 10 ms");
    Opening(owner, "MT260", MT260_PERF, "four lists built, nothing sent", "under 10 ms");
    ef = DEFAULT_EFFBD;
    DialogBox(1, "BLANK", owner, PaintChords);

    midi = nullptr;
    std::remove("EFFBD.DMP");
    std::remove("SYSBD.DMP");
    rmdir(directory.c_str());
    return 0;
}
