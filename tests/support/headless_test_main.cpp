// The main of the suites that run the windowing layer: GoogleTest on the headless backend, started as the program starts.
#include <gtest/gtest.h>

#include "audio.h"
#include "backend.h"
#include "headless_backend.h"
#include "ports.h"

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    SetBackend(&TheHeadlessBackend());
    SetAudioOpener(OpenNoAudio);   // the suites stay silent
    ShowBusyCursorDuringTransfers();
    return RUN_ALL_TESTS();
}
