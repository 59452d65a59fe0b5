// The MIDI side of the interface bridged to a real port: bytes in from the port's thread, messages out in parts the port can take.
#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>

#include "midi_endpoint.h"

// What the bridge knows and assumes of the port beneath it:
// - it hands over incoming bytes in pieces of any size, from a thread of its
//   own; a piece may be a whole message, part of a System Exclusive message
//   (the bytes of consecutive pieces are one stream), or several messages;
//   the bridge passes every byte on in order and leaves the filtering to the
//   interface (realtime bytes, status bytes inside System Exclusive, ...);
// - it takes one message of up to MAX_PART bytes at a time; longer ones go
//   out as consecutive parts, none longer than that (RtMidi's JACK port holds
//   16 KB, and drops a longer message without a word);
// - it may hand over a System Exclusive message only once it is complete
//   (RtMidi's ALSA and JACK ports do), so the start of a 32-voice bank, on the
//   wire for 1.3 s, would come after the program stopped waiting for it
//   (about 1 s). So after sending a dump request the bridge waits, before it
//   returns to the program, until a System Exclusive start has come in or
//   the answer's time on the wire and ANSWER_HOLD more have passed
//   (AnswerHold); the program's own wait then follows;
// - for the same reason a dump that on the wire began before the program
//   asked again (and so before it switched forwarding on again) would reach
//   it whole, in front of the answer it waits for, where the real card had
//   dropped its start. So the bridge counts the dumps each request brings
//   (two for the additional voice data: that dump and the voice; one for
//   every other) and, when a request goes out while the rest of an answer
//   already begun (asked less than ANSWER_EXPIRY ago) is still to come,
//   drops that rest.
class MidiPortBridge : public MidiEndpoint {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::size_t MAX_PART = 8192;
    static constexpr Clock::duration ANSWER_HOLD = std::chrono::milliseconds{600};
    static constexpr Clock::duration ANSWER_EXPIRY = std::chrono::seconds{3};

    // Writes one part to the port; false when the port did not take it.
    using PortWriter = std::function<bool(std::span<const std::uint8_t>)>;
    // Called on the program's thread every few milliseconds while the bridge
    // waits for an answer, so that a long wait can be shown; may be empty.
    using WaitTick = std::function<void()>;

    explicit MidiPortBridge(PortWriter writer, WaitTick tick = {});

    void connect(MidiInput* input) override;
    // Sends the message in parts; a part the port does not take is dropped
    // with the rest of the message, and tookLastMessage says so. An empty
    // message sends nothing.
    void send(std::span<const std::uint8_t> message) override;
    bool tookLastMessage() const override;
    // What the port beneath does with System Exclusive, as its owner knows it
    // (RtMidi's ports hold it until it is whole); false until told.
    bool holdsMessagesUntilWhole() const override;
    void setHoldsMessagesUntilWhole(bool holds);

    // Bytes from the port, on the port's thread. Thread-safe; bytes that come
    // while nothing is connected are lost.
    void deliver(std::span<const std::uint8_t> bytes);

    // A request the instrument answers with a dump: F0 43 2n ...
    static bool IsDumpRequest(std::span<const std::uint8_t> message);
    // How many dumps the instrument sends for that request (0 for any other message).
    static int DumpsAnswering(std::span<const std::uint8_t> message);
    // How long to wait for the answer to a request to be handed over whole:
    // its time on the wire at 31250 baud (a 32-voice bank 1.3 s, the
    // performance bank 0.8 s, the other dumps a few ms) and ANSWER_HOLD more.
    static Clock::duration AnswerHold(std::span<const std::uint8_t> request);

private:
    void expectAnswers(std::span<const std::uint8_t> request);
    bool passes(std::uint8_t byte);   // with mutex_ held
    void waitForAnswer(unsigned long sysExStartsBefore, Clock::duration hold);

    PortWriter writer_;
    WaitTick tick_;
    bool took_ = true;                // the port took every part of the last message (program's thread only)
    bool holdsUntilWhole_ = false;    // the port hands System Exclusive over only once it is whole
    std::mutex mutex_;
    std::condition_variable arrived_;
    MidiInput* input_ = nullptr;
    unsigned long sysExStarts_ = 0;   // System Exclusive starts delivered so far
    int dumpsToCome_ = 0;             // answers of the last request not yet begun
    bool answerBegun_ = false;        // the last request's first dump has begun
    int staleDumps_ = 0;              // answers of earlier requests, to be dropped
    Clock::time_point askedAt_{};
    bool dropping_ = false;           // inside a dropped System Exclusive message
};
