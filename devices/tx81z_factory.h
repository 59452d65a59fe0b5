// The simulated TX81Z's factory content: voices, performances and setups named after the simulator.
#pragma once
#include "tx81z_simulator.h"

// Everything the simulator holds when it leaves the factory, for device
// number 0..15 (the receive and transmit channels of its system setup).
Tx81zState factoryState(int device);
