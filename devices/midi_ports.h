// The real MIDI ports RtMidi finds, paired into connections of one input and one output.
#pragma once
#include <string>
#include <vector>

// One connection to an instrument: the port its messages come in on and the
// port ours go out on, both of one MIDI system (api, RtMidi's numbering).
struct MidiPortPair {
    int api = 0;
    std::string name;     // as the user sees it: "<system>: <common name>"
    std::string input;    // full port names as RtMidi gives them
    std::string output;
};

// Pairs inputs with outputs whose names are the same once direction words
// (in, out, input, output, capture, playback) and a numbered client suffix
// ("-01", which JACK adds to a second client of one name) are left out.
// Each input pairs with the first output that matches and no output twice;
// ports with no partner are left out. The pairs keep the inputs' order.
std::vector<MidiPortPair> PairMidiPorts(int api, const std::string& systemName,
                                        const std::vector<std::string>& inputs,
                                        const std::vector<std::string>& outputs);

// The name a port is paired by (see above), for tests and for tx81z-sim.
std::string CommonPortName(const std::string& port);

// The short name of a MIDI system as the lists show it: "ALSA", "JACK", "CoreMIDI", "WinMM".
std::string MidiSystemName(int api);

// Every pair of every MIDI system compiled into RtMidi that can be opened
// now; systems that cannot (no ALSA sequencer, no JACK server) give none.
// Ports of clients named ownClient (this program's own endpoint) are left out.
std::vector<MidiPortPair> FindMidiPortPairs(const std::string& ownClient);

// One input port on its own, such as a controller keyboard's.
struct MidiInputPort {
    int api = 0;
    std::string name;    // as the user sees it: "<system>: <full port name>"
    std::string port;    // the full port name as RtMidi gives it
};

// Every input port of every MIDI system that can be opened now, those of
// clients named ownClient left out; none from a system that cannot run here.
std::vector<MidiInputPort> FindMidiInputs(const std::string& ownClient);
