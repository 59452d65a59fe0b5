// The interface's MIDI side on a real input and output port through RtMidi.
#pragma once
#include <atomic>
#include <memory>
#include <span>
#include <string>

#include "midi_port_bridge.h"
#include "midi_ports.h"

class JackWatch;
class RtMidiIn;
class RtMidiOut;

// Opens both ports of a pair under the client name given; every RtMidi
// error ends here. System Exclusive, timing and active sensing are all let
// in: the interface filters them as the real card does. Before each part
// it writes, it makes sure the port it writes to is still there (on JACK
// through a JackWatch, elsewhere by looking the port up), so that a send to
// a port that has gone fails.
class RtMidiEndpoint : public MidiEndpoint {
public:
    // nullptr when either port cannot be opened (gone, or its system is not running).
    static std::unique_ptr<RtMidiEndpoint> Open(const MidiPortPair& pair, const std::string& clientName);
    ~RtMidiEndpoint() override;
    RtMidiEndpoint(const RtMidiEndpoint&) = delete;
    RtMidiEndpoint& operator=(const RtMidiEndpoint&) = delete;

    void connect(MidiInput* input) override;
    void send(std::span<const std::uint8_t> message) override;
    bool tookLastMessage() const override;
    bool holdsMessagesUntilWhole() const override;

    const MidiPortPair& ports() const;

private:
    explicit RtMidiEndpoint(MidiPortPair pair);
    bool write(std::span<const std::uint8_t> part);
    bool portThere() const;

    MidiPortPair pair_;
    MidiPortBridge bridge_;
    std::atomic<bool> writeFailed_{false};
    std::unique_ptr<JackWatch> jack_;   // on JACK only
    std::unique_ptr<RtMidiOut> out_;
    std::unique_ptr<RtMidiIn> in_;   // last: closed first, so no callback outlives the bridge
};
