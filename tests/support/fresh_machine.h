// Test helpers for the machine under the program: back to power-on with the simulator, and what crossed the wire.
#pragma once
#include <string>
#include <vector>

// The simulator behind a present interface, factory content on device 0,
// no damage pending, not in real time, MPU-401 and wire log cleared, the
// wire log keeping what is sent.
void FreshMachine();

// Every message sent to the instrument since the last call, as hex ("F0 43 ..."); forgets them.
std::vector<std::string> TakeWire();
