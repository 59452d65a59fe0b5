// Choosing the connection behind the interface: the simulator, or a real port pair found through RtMidi.
#include "midi_devices.h"

#include <memory>

#include "machine.h"
#include "midi_ports.h"
#include "rtmidi_endpoint.h"
#include "transfer_watch.h"

namespace {

// The client name this program's ports carry on the MIDI system (JACK numbers a second one "Wexo-01").
constexpr const char* OWN_CLIENT = "Wexo";

// The real port in use, or nullptr while the simulator is.
std::unique_ptr<RtMidiEndpoint>& Connected()
{
    static std::unique_ptr<RtMidiEndpoint> endpoint;
    return endpoint;
}

void UseSimulator()
{
    Machine& machine = TheMachine();
    machine.setEndpoint(nullptr);
    machine.setRealTime(false);
    TheTransferWatch().setEnabled(false);
    Connected().reset();
}

} // namespace

std::vector<std::string> MidiDeviceNames()
{
    std::vector<std::string> names{SIMULATOR_DEVICE};
    for (const MidiPortPair& pair : FindMidiPortPairs(OWN_CLIENT))
        names.push_back(pair.name);
    return names;
}

bool ConnectMidiDevice(const std::string& name)
{
    if (name.empty() || name == SIMULATOR_DEVICE) {
        UseSimulator();
        return true;
    }
    for (const MidiPortPair& pair : FindMidiPortPairs(OWN_CLIENT)) {
        if (pair.name != name)
            continue;
        std::unique_ptr<RtMidiEndpoint> endpoint = RtMidiEndpoint::Open(pair, OWN_CLIENT);
        if (!endpoint)
            break;
        Machine& machine = TheMachine();
        machine.setEndpoint(endpoint.get());
        machine.setRealTime(true);
        TheTransferWatch().setEnabled(true);
        Connected() = std::move(endpoint);   // the one taken out is closed here
        return true;
    }
    UseSimulator();
    return false;
}
