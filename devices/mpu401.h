// Emulation of a Roland MPU-401 in intelligent mode at a data and a status/command port.
#pragma once
#include <chrono>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

#include "midi_endpoint.h"
#include "port_bus.h"
#include "wire_log.h"

// Status bits read at the status port.
constexpr std::uint8_t MPU_STATUS_OUTPUT_BUSY = 0x40;   // cannot take a command or data byte
constexpr std::uint8_t MPU_STATUS_INPUT_EMPTY = 0x80;   // no byte waiting for the host

// What the emulation knows and assumes of the real interface:
// - every command is answered with the acknowledge 0xFE in the input queue;
// - 0xFF resets: the input queue is emptied, forwarding of System Exclusive
//   is switched off, a message being sent is dropped; then the acknowledge;
// - 0xAC and 0xAD answer the acknowledge followed by one byte, the version
//   (0x15, "1.5") and the revision (0x01, "A");
// - 0x97 and 0x96 switch forwarding of received System Exclusive to the host
//   on and off; with it off, bytes of System Exclusive from the instrument are
//   dropped; other incoming MIDI is never passed to the host (no recording);
// - 0xDF announces one System Exclusive message: the data bytes that follow
//   go out on MIDI until and including 0xF7;
// - 0xD0 + track (0..7) announces one channel message: a status byte and as
//   many data bytes as that status takes;
// - data written with no message announced is ignored;
// - other commands are only acknowledged.
class Mpu401 : public PortDevice, public MidiInput {
public:
    Mpu401();

    std::uint8_t read(std::uint16_t port) override;   // base: data, base + 1: status
    void write(std::uint16_t port, std::uint8_t value) override;   // base + 1: command

    // Where the MIDI output goes; nullptr leaves it unconnected (bytes are lost).
    void setEndpoint(MidiEndpoint* endpoint);
    // Every complete message sent to MIDI out is recorded here too.
    void setWireLog(WireLog* log);
    void setBase(std::uint16_t base);        // default 0x330
    std::uint16_t base() const;

    // MidiInput: a byte from the instrument. Thread-safe.
    void receive(std::uint8_t byte, std::chrono::steady_clock::time_point due) override;

    bool forwardingSystemExclusive() const;
    void reset();                            // power-on state

private:
    // implementation detail left to the implementer
    struct Pending {
        std::uint8_t byte;
        std::chrono::steady_clock::time_point due;
    };
    void acknowledge();
    void pushToHost(std::uint8_t byte);
    void dataFromHost(std::uint8_t byte);
    void finishOutgoing();

    mutable std::mutex mutex_;
    std::deque<Pending> toHost_;
    bool forwardSysEx_ = false;
    bool inIncomingSysEx_ = false;
    enum class Outgoing { None, SystemExclusive, Channel } outgoing_ = Outgoing::None;
    std::vector<std::uint8_t> outMessage_;
    std::size_t channelLength_ = 0;
    MidiEndpoint* endpoint_ = nullptr;
    WireLog* log_ = nullptr;
    std::uint16_t base_ = 0x330;
};
