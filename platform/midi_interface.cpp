// MIDI interface over the device layer's connections.
#include "midi_interface.h"

#include "machine.h"
#include "midi_devices.h"

const char* const MIDI_SIMULATOR = SIMULATOR_DEVICE;

std::vector<std::string> MidiInterfaceList()
{
    return MidiDeviceNames();
}

bool UseMidiInterface(const std::string& name)
{
    return ConnectMidiDevice(name);
}

bool MidiInterfaceHoldsMessagesUntilWhole()
{
    return TheMachine().holdsMessagesUntilWhole();
}
