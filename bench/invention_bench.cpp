// Benchmark of hearing and inventing: a morph slider step to the wire, a breed generation of eight, a click on the on-screen keyboard to its note on the wire.
#include <chrono>
#include <cstdio>

#include "bench_support.h"
#include "headless_backend.h"
#include "initvoice.h"
#include "input.h"
#include "keyboard_layout.h"
#include "keyboard_window.h"
#include "machine.h"
#include "scratch_home.h"
#include "tx81zbkv.h"
#include "tx81zvp1.h"
#include "voice_inventions.h"
#include "wcl.h"
#include "window_manager.h"

namespace {

using Clock = std::chrono::steady_clock;

// Takes the message just posted through the program's loop, as it would be taken.
void Dispatch()
{
    MSG msg;
    GetMessage(&msg, 0, 0, 0);
    DispatchMessage(&msg);
}

struct Steps {
    double cpu = 0;   // seconds
    int steps = 0;
    int messages = 0;
};

// Voice B in the bank's first slot, a voice far from the editor's.
void PutVoiceB()
{
    InventionRandom random(1);
    VoiceRecords b = RandomVoice(VoiceRecords{INITIAL_VCED, INITIAL_ACED}, random);
    VbAb2Vmem(0, &voice_librarian::vmem_bnk, &b.vced, &b.aced);
}

void MorphSteps(HWND owner)
{
    constexpr int MORPH_B = 602, MORPH_SLIDER = 603;
    constexpr int RUNS = 20;
    Steps small, whole;
    int sent = 0;
    TheMachine().wireLog().setListener([&](const WireLog::Message&) { ++sent; });
    HeadlessBackend& backend = TheHeadlessBackend();
    PutVoiceB();
    for (int run = 0; run < RUNS; ++run) {
        backend.queueInput([] { UserMenu(GetActiveWindow(), CMD_MORPH); });
        backend.queueInput([] { UserSelect(GetDlgItem(GetActiveWindow(), MORPH_B), 1, false); });
        backend.queueInput([&] {
            const HWND slider = GetDlgItem(GetActiveWindow(), MORPH_SLIDER);
            // Steps of one percent up and back, then the whole way from A to B and back.
            for (int k = 1; k <= 200; ++k) {
                Steps& steps = small;
                const int position = k <= 100 ? k : 200 - k;
                sent = 0;
                const double cpu = CpuSeconds();
                UserScroll(slider, SB_THUMBTRACK, position);
                Dispatch();
                steps.cpu += CpuSeconds() - cpu;
                steps.messages += sent;
                ++steps.steps;
            }
            for (int k = 0; k < 10; ++k) {
                sent = 0;
                const double cpu = CpuSeconds();
                UserScroll(slider, SB_THUMBTRACK, k % 2 ? 0 : 100);
                Dispatch();
                whole.cpu += CpuSeconds() - cpu;
                whole.messages += sent;
                ++whole.steps;
            }
            UserScroll(slider, SB_ENDSCROLL, 0);
            UserKey(GetActiveWindow(), VK_ESCAPE);
        });
        backend.queueInput([] { UserKey(GetActiveWindow(), VK_ESCAPE); });
        ModalDialog("VOICE1", VOICE_PAGE1, owner);
    }
    TheMachine().wireLog().setListener(nullptr);
    std::printf("morph slider step of 1 %% to the wire: %.4f ms CPU, %.1f parameter changes (goal: under 1 ms CPU)\n",
                small.cpu * 1000 / small.steps, static_cast<double>(small.messages) / small.steps);
    std::printf("morph slider from A to B in one step to the wire: %.4f ms CPU, %.1f parameter changes "
                "(goal: under 1 ms CPU)\n",
                whole.cpu * 1000 / whole.steps, static_cast<double>(whole.messages) / whole.steps);
}

void BreedGenerations()
{
    constexpr int RUNS = 2000;
    InventionRandom random(2);
    const VoiceRecords a = RandomVoice(VoiceRecords{INITIAL_VCED, INITIAL_ACED}, random);
    const VoiceRecords b = RandomVoice(a, random);
    unsigned sum = 0;   // keeps the generations from being optimised away
    double cpu = CpuSeconds();
    for (int k = 0; k < RUNS; ++k)
        sum += static_cast<unsigned char>(BreedGeneration(a, nullptr, 25 + k % 50, random)[k % 8].vced.alg);
    const double mutated = (CpuSeconds() - cpu) * 1000 / RUNS;
    cpu = CpuSeconds();
    for (int k = 0; k < RUNS; ++k)
        sum += static_cast<unsigned char>(BreedGeneration(a, &b, 25, random)[k % 8].vced.alg);
    const double crossed = (CpuSeconds() - cpu) * 1000 / RUNS;
    std::printf("breed generation of eight mutated children: %.4f ms CPU (goal: under 1 ms)\n", mutated);
    std::printf("breed generation of eight crossed children: %.4f ms CPU (goal: under 1 ms)%s\n", crossed,
                sum == 0 ? " " : "");
}

void KeyboardClicks(HWND owner)
{
    constexpr int CLICKS = 2000;
    ShowKeyboard(owner);
    const HWND keyboard = KeyboardWindow();
    const RECT middleC = KeyBox(24);
    const int x = (middleC.left + middleC.right) / 2, y = middleC.bottom - 10;
    double down = 0, up = 0;
    for (int k = 0; k < CLICKS; ++k) {
        double cpu = CpuSeconds();
        UserMouse(keyboard, WM_LBUTTONDOWN, x, y);
        Dispatch();
        down += CpuSeconds() - cpu;
        cpu = CpuSeconds();
        UserMouse(keyboard, WM_LBUTTONUP, x, y);
        Dispatch();
        up += CpuSeconds() - cpu;
        // The keys drawn anew, as the loop does before it waits: not part of the way to the wire.
        UpdateWindow(keyboard);
    }
    DestroyWindow(keyboard);
    std::printf("keyboard click to its note on on the wire: %.4f ms CPU; let go to its note off: %.4f ms CPU "
                "(goal: under 0.2 ms CPU)\n",
                down * 1000 / CLICKS, up * 1000 / CLICKS);
}

} // namespace

int main()
{
    SetBackend(&TheHeadlessBackend());   // no screen: the headless backend runs the dialogs
    const ScratchHome home;              // the voice editor writes its dump files
    const HWND owner = BenchOwner();
    Tx81zMidi link;
    link.ConfigChanel(0);
    midi = &link;
    MorphSteps(owner);
    BreedGenerations();
    KeyboardClicks(owner);
    midi = nullptr;
    return 0;
}
