// The Qt backend tests' main: GoogleTest inside a QApplication on the offscreen platform, the headless backend installed between them.
#include <QApplication>
#include <gtest/gtest.h>

#include "audio.h"
#include "backend.h"
#include "headless_backend.h"
#include "ports.h"

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    SetBackend(&TheHeadlessBackend());
    SetAudioOpener(OpenNoAudio);   // the suites stay silent
    ShowBusyCursorDuringTransfers();
    return RUN_ALL_TESTS();
}
