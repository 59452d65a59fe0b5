// The MIDI connections the interface's MIDI side can be given: the built-in simulator or a real port.
#pragma once
#include <string>
#include <vector>

// The name of the built-in simulated TX81Z, always the first connection.
constexpr const char* SIMULATOR_DEVICE = "Built-in TX81Z (simulated)";

// Every connection there is now: the simulator first, then the real MIDI ports found.
std::vector<std::string> MidiDeviceNames();

// Puts the named connection behind the interface. An empty name means the
// simulator. False, with the simulator in place, when there is no such
// connection (a port that has gone away).
bool ConnectMidiDevice(const std::string& name);
