// The MPU-401 test box: the interface's version and revision, or that nothing answers.
#include "mpu_test.h"

#include "io401.h"
#include "msgbox.h"
#include "tx81zmid.h"
#include "user.h"

void TestMPU()
{
    char version = 0;
    char revision = 0;
    midi->TestMPU(&version, &revision);
    char text[64];
    const signed char signedVersion = static_cast<signed char>(version);
    if (static_cast<unsigned char>(version) == 0xFF)   // what a read that timed out leaves
        wsprintf(text, "No MPU-401 answers at port %x", MPU_PORT_DATA);
    else
        wsprintf(text, "Version: %d.%d, Revision: %c", signedVersion >> 4, version & 0x0F, revision + 64);
    MessageBox(GetActiveWindow(), text, "Test MPU-401", MB_OK);
}
