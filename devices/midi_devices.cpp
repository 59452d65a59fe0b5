// Choosing the connection behind the interface: the simulator, or a real port when one is found.
#include "midi_devices.h"

#include "machine.h"

std::vector<std::string> MidiDeviceNames() { return {SIMULATOR_DEVICE}; }

bool ConnectMidiDevice(const std::string& name)
{
    TheMachine().setEndpoint(nullptr);
    return name.empty() || name == SIMULATOR_DEVICE;
}
