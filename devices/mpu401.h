// Emulation of a Roland MPU-401 in intelligent mode at a data and a status/command port.
#pragma once
#include <chrono>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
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
// Assumed, not known from the real card:
// - it can take a byte whenever its MIDI output works, so status bit 6 shows
//   only for STALL after a message its MIDI side did not take (a port gone),
//   and on an empty bus (reading 0xFF); bytes written meanwhile are lost;
// - its way in holds INPUT_LIMIT bytes for the host, a few bank dumps (the
//   real card's is far smaller): beyond that the oldest are dropped and
//   OVERFLOW_MARK stands in front of what is left, so the host sees a message
//   that lost bytes as broken; bytes still on their way are held up to the
//   same limit, beyond which the oldest counts as arrived;
// - bytes that come while the host is not reading are filtered at once, so
//   what it never gets (active sensing, clock, any input while forwarding is
//   off) takes no room;
// - a data read with nothing waiting gives the last byte read again (0x00
//   before the first);
// - MIDI realtime bytes (0xF8..0xFF) inside a System Exclusive message are
//   dropped and do not end it; any other status byte ends it there, without
//   0xF7, and its own message is dropped; a 0xF7 outside a message is dropped;
// - 0xFF also forgets a System Exclusive message half received, so its rest is
//   dropped; bytes still on their way from the instrument keep coming; so
//   does every System Exclusive message sent, a request among them;
// - 0xDF or 0xD0 + track while a message is half sent drops that message;
//   a first byte after 0xD0 + track that is not a channel status (0x80..0xEF)
//   ends the announcement and is ignored.
//
// The way in has two stages. A byte from the instrument waits in the incoming
// queue until it is due; at each port access the bytes that are due move, in
// order, through the filter above into the queue the host reads. Answers to
// commands go straight into that queue, behind what is already there, so an
// acknowledge lands behind the bytes of a dump that arrived before it and
// ahead of those still on the wire.
class Mpu401 : public PortDevice, public MidiInput {
public:
    static constexpr std::size_t INPUT_LIMIT = 4 * 4104;   // four 32-voice bank dumps
    static constexpr std::uint8_t OVERFLOW_MARK = 0xF9;    // a byte the filter never passes on
    static constexpr std::chrono::milliseconds STALL{100};

    Mpu401();

    // base: data, base + 1: status; other ports read 0xFF.
    std::uint8_t read(std::uint16_t port) override;
    // base: data, base + 1: command; writes to other ports are ignored.
    void write(std::uint16_t port, std::uint8_t value) override;

    // Where the MIDI output goes; nullptr leaves it unconnected (bytes are
    // lost). A new one ends a stall of the one before.
    // The endpoint may answer at once, from inside its send, into receive.
    void setEndpoint(MidiEndpoint* endpoint);
    // Every complete message sent to MIDI out is recorded here too (nullptr: not recorded).
    void setWireLog(WireLog* log);
    // Moves the two ports; the bus claim is the owner's to move with them.
    void setBase(std::uint16_t base);        // default 0x330
    std::uint16_t base() const;

    // MidiInput: a byte from the instrument. Thread-safe.
    void receive(std::uint8_t byte, std::chrono::steady_clock::time_point due) override;

    bool forwardingSystemExclusive() const;
    // Bytes held on the way in: not yet due, and waiting for the host.
    std::size_t bytesHeld() const;
    // Power-on state: both queues empty, forwarding off, nothing being sent.
    // Endpoint, wire log and base stay.
    void reset();

private:
    using Clock = std::chrono::steady_clock;
    using Message = std::vector<std::uint8_t>;
    struct Pending {
        std::uint8_t byte;
        Clock::time_point due;
    };
    enum class Outgoing { None, SystemExclusive, ChannelStatus, ChannelData };

    // All of these run with mutex_ held.
    void moveDueBytes(Clock::time_point now);
    void filterIncoming(std::uint8_t byte);
    void toHost(std::uint8_t byte);
    bool stalled(Clock::time_point now) const;
    std::uint8_t readData();
    void command(std::uint8_t code);
    std::optional<Message> dataFromHost(std::uint8_t byte);
    void announce(Outgoing kind);

    mutable std::mutex mutex_;
    std::deque<Pending> incoming_;           // from the instrument, not yet due
    std::deque<std::uint8_t> toHost_;        // readable at the data port
    std::uint8_t lastRead_ = 0x00;
    bool forwardSysEx_ = false;
    bool inIncomingSysEx_ = false;
    Outgoing outgoing_ = Outgoing::None;
    Message outMessage_;
    std::size_t channelLength_ = 0;          // bytes of the channel message announced, status included
    Clock::time_point stalledUntil_{};       // MIDI out did not take the last message
    MidiEndpoint* endpoint_ = nullptr;
    WireLog* log_ = nullptr;
    std::uint16_t base_ = 0x330;
};
