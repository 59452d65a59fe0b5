// What sits on the MIDI side of the interface: the instrument, simulated or reached through a real port.
#pragma once
#include <chrono>
#include <cstdint>
#include <span>

// The interface's MIDI input, as seen by an endpoint.
class MidiInput {
public:
    virtual ~MidiInput() = default;
    // One byte from the instrument, to be readable by the host from `due` on
    // (a past time point means at once).
    virtual void receive(std::uint8_t byte, std::chrono::steady_clock::time_point due) = 0;
};

class MidiEndpoint {
public:
    virtual ~MidiEndpoint() = default;
    // Connects the endpoint's output to the interface's input (nullptr disconnects).
    virtual void connect(MidiInput* input) = 0;
    // One complete message from the interface's MIDI output: a System
    // Exclusive message F0 .. F7 or a channel message. The endpoint may answer
    // from inside send, into the connected input's receive.
    virtual void send(std::span<const std::uint8_t> message) = 0;
    // Whether the last message given to send left through the port: false
    // when the port did not take it (gone, or full). An endpoint that
    // cannot fail keeps this answer.
    virtual bool tookLastMessage() const { return true; }
    // Whether a System Exclusive message from the instrument reaches the
    // interface only once it is whole (a port that holds it until its end):
    // an answer cut off on the way then never shows at all. An endpoint that
    // passes bytes on as they come (the simulator) keeps this answer.
    virtual bool holdsMessagesUntilWhole() const { return false; }
};
