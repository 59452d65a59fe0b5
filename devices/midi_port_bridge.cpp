// The port bridge: the hand-over of incoming bytes, outgoing messages in parts, the wait for a dump's start.
#include "midi_port_bridge.h"

#include <algorithm>
#include <utility>

namespace {
constexpr std::uint8_t SYSEX_START = 0xF0;
constexpr std::uint8_t YAMAHA = 0x43;
constexpr std::uint8_t DUMP_REQUEST = 0x20;   // high nibble of byte 2; the low nibble is the device number
constexpr std::uint8_t SYSEX_END = 0xF7;
constexpr std::uint8_t FIRST_STATUS = 0x80;
constexpr std::uint8_t FIRST_REALTIME = 0xF8;
constexpr std::uint8_t NAMED_FORMAT = 0x7E;
constexpr auto WAIT_SLICE = std::chrono::milliseconds{20};
// The request for the additional voice data, "LM  8976AE", answered by that dump and then the voice dump.
constexpr std::uint8_t ACED_REQUEST_NAME[] = {'L', 'M', ' ', ' ', '8', '9', '7', '6', 'A', 'E'};
// The request for the 32 performances, "LM  8976PM".
constexpr std::uint8_t PMEM_REQUEST_NAME[] = {'L', 'M', ' ', ' ', '8', '9', '7', '6', 'P', 'M'};
constexpr std::uint8_t VOICE_BANK_FORMAT = 0x04;
constexpr std::size_t VOICE_BANK_DUMP_SIZE = 4104;
constexpr std::size_t PERFORMANCE_BANK_DUMP_SIZE = 2450;
constexpr auto WIRE_BYTE_TIME = std::chrono::microseconds{320};   // 10 bits at 31250 baud

bool Named(std::span<const std::uint8_t> message, const std::uint8_t (&name)[10])
{
    return message.size() >= 4 + sizeof name && message[3] == NAMED_FORMAT
        && std::equal(std::begin(name), std::end(name), message.begin() + 4);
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

MidiPortBridge::Clock::duration MidiPortBridge::AnswerHold(std::span<const std::uint8_t> request)
{
    std::size_t answerBytes = 0;
    if (IsDumpRequest(request) && request[3] == VOICE_BANK_FORMAT)
        answerBytes = VOICE_BANK_DUMP_SIZE;
    else if (IsDumpRequest(request) && Named(request, PMEM_REQUEST_NAME))
        answerBytes = PERFORMANCE_BANK_DUMP_SIZE;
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
    return message.size() >= 4 && message[0] == SYSEX_START && message[1] == YAMAHA
        && (message[2] & 0xF0) == DUMP_REQUEST;
}

int MidiPortBridge::DumpsAnswering(std::span<const std::uint8_t> message)
{
    if (!IsDumpRequest(message))
        return 0;
    return Named(message, ACED_REQUEST_NAME) ? 2 : 1;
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
