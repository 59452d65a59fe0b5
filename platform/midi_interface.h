// MIDI interface: the connections the MPU-401's MIDI side can be given (the built-in simulated TX81Z or a real port), and the choice of one.
#pragma once
#include <string>
#include <vector>

// The name of the built-in simulated TX81Z, always the first line of the list.
extern const char* const MIDI_SIMULATOR;

// Every connection there is now: the simulator first, then each real MIDI
// port pair found ("ALSA: ...", "JACK: ..."). Looking for the ports takes a
// moment: a dialog lists them once when it opens.
std::vector<std::string> MidiInterfaceList();

// Puts the named connection behind the MPU-401 from now on (the simulator for
// an empty name). False, with the simulator in place, when there is no such
// connection (a port that has gone away).
bool UseMidiInterface(const std::string& name);

// Whether the connection in use hands the instrument's System Exclusive over
// only once it is whole (a real MIDI port): an answer cut off on the way
// then looks like none at all. False for the simulator, whose bytes come as
// they are sent.
bool MidiInterfaceHoldsMessagesUntilWhole();
