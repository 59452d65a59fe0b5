// Benchmark of the start-up on the Qt backend: from main() to the first painted main window (run with QT_QPA_PLATFORM=offscreen).
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "audio.h"
#include "input.h"
#include "qt_backend.h"
#include "user.h"
#include "wexo_entry.h"
#include "scratch_home.h"

namespace {

using Clock = std::chrono::steady_clock;
Clock::time_point Started;
double ShownAfter = -1;

// The program waits for input for the first time once its main window is
// created, shown and painted: that is when the musician sees it.
int TimedProgram()
{
    QtBackend::current()->queueIdleAction([] {
        ShownAfter = std::chrono::duration<double, std::milli>(Clock::now() - Started).count();
        UserClose(GetActiveWindow());
    });
    return WexoProgramEntry();
}

} // namespace

int main(int argc, char** argv)
{
    Started = Clock::now();
    const ScratchHome home;   // a profile of defaults, and nothing written where it was started
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    SetAudioOpener(OpenNoAudio);   // the figure is the program's, not the sound system's
    const int result = RunOnQt(argc, argv, TimedProgram);
    std::printf("start-up to the first painted main window: %.1f ms (goal: under 300 ms)\n", ShownAfter);
    return result;
}
