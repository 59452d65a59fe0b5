// The MPU-401 test box that the editors' menus offer.
#pragma once

// Shows the interface's version and revision in a message box, or that no
// MPU-401 answers at the configured port.
void TestMPU();
