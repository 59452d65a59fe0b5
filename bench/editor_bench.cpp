// Benchmark of the dialogs on the headless backend: a dialog of 100 controls, voice page 1 opening, one slider move with its readout.
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>

#include "bench_support.h"
#include "headless_backend.h"
#include "input.h"
#include "machine.h"
#include "resources.h"
#include "tx81zvp1.h"
#include "user.h"
#include "wcl.h"
#include "window_manager.h"
#include "scratch_home.h"

namespace {

using Clock = std::chrono::steady_clock;

// A dialog of 100 controls: 25 rows of a label, a slider, a check box and a list.
std::string HundredControlDialog()
{
    std::string script = "BIG DIALOG 0, 0, 400, 400\nCAPTION \"Big\"\nBEGIN\n";
    for (int row = 0; row < 25; ++row) {
        const int y = 4 + row * 15;
        const int id = 100 + row * 4;
        script += "    LTEXT \"Label\", " + std::to_string(id) + ", 4, " + std::to_string(y) + ", 40, 8\n";
        script += "    SCROLLBAR " + std::to_string(id + 1) + ", 48, " + std::to_string(y) + ", 100, 10\n";
        script += "    CHECKBOX \"On\", " + std::to_string(id + 2) + ", 152, " + std::to_string(y) + ", 30, 10\n";
        script += "    COMBOBOX " + std::to_string(id + 3) + ", 190, " + std::to_string(y) +
                  ", 60, 60, CBS_DROPDOWNLIST\n";
    }
    return script + "END\n";
}

BOOL EndAtOnce(HWND hDlg, UINT message, WPARAM, LPARAM)
{
    if (message == WM_INITDIALOG)
        EndDialog(hDlg, 0);
    return message == WM_INITDIALOG;
}

void DialogOfHundredControls()
{
    ResourceStore store;
    store.load(HundredControlDialog(), nullptr);
    UseResources(&store);
    constexpr int RUNS = 200;
    const auto start = Clock::now();
    for (int k = 0; k < RUNS; ++k)
        DialogBox(1, "BIG", 0, EndAtOnce);
    std::printf("dialog of 100 controls, built, initialised and closed: %.3f ms (goal: under 30 ms)\n",
                Milliseconds(Clock::now() - start) / RUNS);
    UseResources(nullptr);
    WindowManager::instance().reset();
}

struct SliderMoves {
    const char* what;
    int id;
    double cpu = 0;    // seconds
    double wall = 0;   // milliseconds
    int moves = 0;
};

void VoicePageOpeningAndSliderMove()
{
    HeadlessBackend& backend = TheHeadlessBackend();
    const HWND owner = BenchOwner();
    Tx81zMidi link;
    link.ConfigChanel(0);
    midi = &link;

    constexpr int RUNS = 50;
    double openMilliseconds = 0;
    // OP1's output level moves with its readout; its attack rate redraws the envelopes as well.
    SliderMoves sliders[] = {{"slider move with its readout", 117}, {"envelope slider move with its readout", 108}};
    Clock::time_point sentAt;
    TheMachine().wireLog().setListener([&](const WireLog::Message&) { sentAt = Clock::now(); });
    for (int run = 0; run < RUNS; ++run) {
        Clock::time_point start;
        backend.queueInput([&] {
            openMilliseconds += Milliseconds(Clock::now() - start);
            for (SliderMoves& slider : sliders) {
                for (int k = 0; k < 20; ++k) {
                    const double cpu = CpuSeconds();
                    const auto wall = Clock::now();
                    UserScroll(GetDlgItem(GetActiveWindow(), slider.id), k % 2 ? SB_LINEUP : SB_LINEDOWN, 0);
                    MSG msg;
                    GetMessage(&msg, 0, 0, 0);   // the program's loop takes the move ...
                    DispatchMessage(&msg);       // ... and the slider shows it and sends it
                    slider.cpu += CpuSeconds() - cpu;
                    slider.wall += Milliseconds(sentAt - wall);
                    ++slider.moves;
                }
            }
            UserKey(GetActiveWindow(), VK_ESCAPE);
        });
        start = Clock::now();
        ModalDialog("VOICE1", VOICE_PAGE1, owner);
    }
    TheMachine().wireLog().setListener(nullptr);
    std::printf("voice page 1 opened (controls built, voice sent to the simulator): %.3f ms (goal: under 20 ms)\n",
                openMilliseconds / RUNS);
    for (const SliderMoves& slider : sliders)
        std::printf("%s until its message is on the wire: %.4f ms CPU, %.4f ms elapsed (goal: under 0.2 ms CPU)\n",
                    slider.what, slider.cpu * 1000 / slider.moves, slider.wall / slider.moves);
    midi = nullptr;
}

} // namespace

int main()
{
    SetBackend(&TheHeadlessBackend());   // no screen: the headless backend answers the boxes
    const ScratchHome home;   // the voice editor writes its dump files
    DialogOfHundredControls();
    VoicePageOpeningAndSliderMove();
    return 0;
}
