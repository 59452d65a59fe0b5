// The port bridge: the hand-over of incoming bytes, outgoing messages in parts, the wait for a dump's start.
#include "midi_port_bridge.h"

#include <algorithm>
#include <utility>

#include "tx81z_dump.h"

namespace {
constexpr std::uint8_t FIRST_STATUS = 0x80;
constexpr std::uint8_t FIRST_REALTIME = 0xF8;
constexpr auto WAIT_SLICE = std::chrono::milliseconds{20};
constexpr auto WIRE_BYTE_TIME = std::chrono::microseconds{320};   // 10 bits at 31250 baud

// Whether a request asks for a dump of that kind.
bool Requests(std::span<const std::uint8_t> message, DumpKind kind)
{
    const DumpFormat* format = requestedFormat(message);
    return format != nullptr && format->kind == kind;
}
} // namespace

MidiPortBridge::MidiPortBridge(PortWriter writer, WaitTick tick) : writer_(std::move(writer)), tick_(std::move(tick)) {}

void MidiPortBridge::connect(MidiInput* input)
{
    std::lock_guard lock(mutex_);
    input_ = input;
}

void MidiPortBridge::send(std::span<const std::uint8_t> message)
{
    unsigned long startsBefore = 0;
    {
        std::lock_guard lock(mutex_);
        startsBefore = sysExStarts_;
    }
    const bool request = IsDumpRequest(message);
    if (request)
        expectAnswers(message);   // before it goes out: a quick far side may answer at once
    took_ = true;
    for (std::size_t at = 0; at < message.size(); at += MAX_PART) {
        if (!writer_ || !writer_(message.subspan(at, std::min(MAX_PART, message.size() - at)))) {
            took_ = false;
            return;
        }
    }
    if (request)
        waitForAnswer(startsBefore, AnswerHold(message));
}

bool MidiPortBridge::tookLastMessage() const
{
    return took_;
}

bool MidiPortBridge::holdsMessagesUntilWhole() const { return holdsUntilWhole_; }
void MidiPortBridge::setHoldsMessagesUntilWhole(bool holds) { holdsUntilWhole_ = holds; }

MidiPortBridge::Clock::duration MidiPortBridge::AnswerHold(std::span<const std::uint8_t> request)
{
    std::size_t answerBytes = 0;
    // The other dumps take a few milliseconds, well inside ANSWER_HOLD.
    for (DumpKind bank : {DumpKind::Vmem, DumpKind::Pmem}) {
        if (Requests(request, bank))
            answerBytes = dumpMessageSize(dumpFormat(bank));
    }
    return ANSWER_HOLD + WIRE_BYTE_TIME * static_cast<long>(answerBytes);
}

void MidiPortBridge::deliver(std::span<const std::uint8_t> bytes)
{
    const Clock::time_point now = Clock::now();
    std::lock_guard lock(mutex_);
    for (std::uint8_t byte : bytes) {
        if (passes(byte) && input_ != nullptr)
            input_->receive(byte, now);
    }
    arrived_.notify_all();
}

bool MidiPortBridge::IsDumpRequest(std::span<const std::uint8_t> message)
{
    return message.size() >= 4 && message[0] == SYSEX_START && message[1] == YAMAHA_ID
        && (message[2] & 0xF0) == REQUEST_CHANNEL;
}

int MidiPortBridge::DumpsAnswering(std::span<const std::uint8_t> message)
{
    if (!IsDumpRequest(message))
        return 0;
    // The additional voice data comes with the voice after it.
    return Requests(message, DumpKind::Aced) ? 2 : 1;
}

void MidiPortBridge::expectAnswers(std::span<const std::uint8_t> request)
{
    std::lock_guard lock(mutex_);
    const Clock::time_point now = Clock::now();
    // Only the rest of an answer already begun is surely still coming; a
    // request nobody answered (wrong device number, no instrument) is forgotten.
    if (now - askedAt_ < ANSWER_EXPIRY && answerBegun_)
        staleDumps_ += dumpsToCome_;
    else
        staleDumps_ = 0;
    dumpsToCome_ = DumpsAnswering(request);
    answerBegun_ = false;
    askedAt_ = now;
}

bool MidiPortBridge::passes(std::uint8_t byte)
{
    if (byte >= FIRST_REALTIME)
        return true;
    if (byte == SYSEX_START) {
        dropping_ = staleDumps_ > 0 && Clock::now() - askedAt_ < ANSWER_EXPIRY;
        if (dropping_) {
            --staleDumps_;
            return false;
        }
        ++sysExStarts_;
        if (dumpsToCome_ > 0) {
            --dumpsToCome_;
            answerBegun_ = true;
        }
        return true;
    }
    if (dropping_ && (byte < FIRST_STATUS || byte == SYSEX_END)) {
        dropping_ = byte != SYSEX_END;
        return false;
    }
    dropping_ = false;
    return true;
}

void MidiPortBridge::waitForAnswer(unsigned long sysExStartsBefore, Clock::duration hold)
{
    const Clock::time_point until = Clock::now() + hold;
    std::unique_lock lock(mutex_);
    while (sysExStarts_ == sysExStartsBefore && Clock::now() < until) {
        arrived_.wait_until(lock, std::min(until, Clock::now() + WAIT_SLICE));
        if (tick_) {
            lock.unlock();
            tick_();
            lock.lock();
        }
    }
}
