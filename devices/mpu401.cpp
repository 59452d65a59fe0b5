// The MPU-401 emulation: status and data ports, commands, the two-stage way in and the way out.
#include "mpu401.h"

#include <utility>

namespace {

// Command codes of the intelligent mode, and the bytes the card answers with.
constexpr std::uint8_t COMMAND_RESET = 0xFF;
constexpr std::uint8_t COMMAND_VERSION = 0xAC;
constexpr std::uint8_t COMMAND_REVISION = 0xAD;
constexpr std::uint8_t COMMAND_FORWARD_SYSEX_ON = 0x97;
constexpr std::uint8_t COMMAND_FORWARD_SYSEX_OFF = 0x96;
constexpr std::uint8_t COMMAND_SEND_SYSTEM = 0xDF;
constexpr std::uint8_t COMMAND_SEND_CHANNEL_FIRST = 0xD0;   // + track 0..7
constexpr std::uint8_t COMMAND_SEND_CHANNEL_LAST = 0xD7;
constexpr std::uint8_t ACKNOWLEDGE = 0xFE;
constexpr std::uint8_t VERSION = 0x15;    // 1.5
constexpr std::uint8_t REVISION = 0x01;   // "A"

// MIDI byte classes.
constexpr std::uint8_t SYSEX_START = 0xF0;
constexpr std::uint8_t SYSEX_END = 0xF7;
constexpr std::uint8_t FIRST_REALTIME = 0xF8;
constexpr std::uint8_t FIRST_STATUS = 0x80;
constexpr std::uint8_t FIRST_SYSTEM = 0xF0;

// Bytes of a channel message, status included: program change (Cn) and
// channel pressure (Dn) take one data byte, the others two.
constexpr std::size_t channelMessageLength(std::uint8_t status)
{
    const std::uint8_t kind = status & 0xF0;
    return kind == 0xC0 || kind == 0xD0 ? 2 : 3;
}

} // namespace

Mpu401::Mpu401() = default;

std::uint8_t Mpu401::read(std::uint16_t port)
{
    std::lock_guard lock(mutex_);
    const Clock::time_point now = Clock::now();
    moveDueBytes(now);
    if (port == base_)
        return readData();
    if (port == base_ + 1) {
        const std::uint8_t busy = stalled(now) ? MPU_STATUS_OUTPUT_BUSY : 0x00;
        return static_cast<std::uint8_t>(busy | (toHost_.empty() ? MPU_STATUS_INPUT_EMPTY : 0x00));
    }
    return 0xFF;
}

void Mpu401::write(std::uint16_t port, std::uint8_t value)
{
    std::optional<Message> complete;
    MidiEndpoint* endpoint = nullptr;
    WireLog* log = nullptr;
    {
        std::lock_guard lock(mutex_);
        const Clock::time_point now = Clock::now();
        moveDueBytes(now);
        if (stalled(now))
            return;
        if (port == base_ + 1)
            command(value);
        else if (port == base_)
            complete = dataFromHost(value);
        endpoint = endpoint_;
        log = log_;
    }
    // Outside the lock: the endpoint may answer at once into receive.
    if (!complete)
        return;
    if (log != nullptr)
        log->record(*complete);
    if (endpoint == nullptr)
        return;
    endpoint->send(*complete);
    if (!endpoint->tookLastMessage()) {
        std::lock_guard lock(mutex_);
        stalledUntil_ = Clock::now() + STALL;
    }
}

void Mpu401::setEndpoint(MidiEndpoint* endpoint)
{
    std::lock_guard lock(mutex_);
    endpoint_ = endpoint;
    stalledUntil_ = {};   // another MIDI output: it takes bytes again
}

void Mpu401::setWireLog(WireLog* log)
{
    std::lock_guard lock(mutex_);
    log_ = log;
}

void Mpu401::setBase(std::uint16_t base)
{
    std::lock_guard lock(mutex_);
    base_ = base;
}

std::uint16_t Mpu401::base() const
{
    std::lock_guard lock(mutex_);
    return base_;
}

void Mpu401::receive(std::uint8_t byte, std::chrono::steady_clock::time_point due)
{
    std::lock_guard lock(mutex_);
    if (incoming_.empty() && due <= Clock::now()) {
        filterIncoming(byte);
        return;
    }
    incoming_.push_back({byte, due});
    if (incoming_.size() > INPUT_LIMIT) {
        filterIncoming(incoming_.front().byte);
        incoming_.pop_front();
    }
}

bool Mpu401::forwardingSystemExclusive() const
{
    std::lock_guard lock(mutex_);
    return forwardSysEx_;
}

std::size_t Mpu401::bytesHeld() const
{
    std::lock_guard lock(mutex_);
    return incoming_.size() + toHost_.size();
}

void Mpu401::reset()
{
    std::lock_guard lock(mutex_);
    incoming_.clear();
    toHost_.clear();
    lastRead_ = 0x00;
    forwardSysEx_ = false;
    inIncomingSysEx_ = false;
    stalledUntil_ = {};
    announce(Outgoing::None);
}

void Mpu401::moveDueBytes(Clock::time_point now)
{
    // Bytes keep their wire order: one not yet due holds back those behind it.
    while (!incoming_.empty() && incoming_.front().due <= now) {
        filterIncoming(incoming_.front().byte);
        incoming_.pop_front();
    }
}

void Mpu401::filterIncoming(std::uint8_t byte)
{
    if (byte >= FIRST_REALTIME)
        return;
    if (byte == SYSEX_START) {
        inIncomingSysEx_ = true;
    } else if (byte == SYSEX_END) {
        if (!std::exchange(inIncomingSysEx_, false))
            return;
    } else if (byte >= FIRST_STATUS) {
        inIncomingSysEx_ = false;
        return;
    } else if (!inIncomingSysEx_) {
        return;
    }
    if (forwardSysEx_)
        toHost(byte);
}

void Mpu401::toHost(std::uint8_t byte)
{
    toHost_.push_back(byte);
    if (toHost_.size() <= INPUT_LIMIT)
        return;
    // The mark takes the place of the oldest byte left (or of the mark there already).
    toHost_.pop_front();
    toHost_.front() = OVERFLOW_MARK;
}

bool Mpu401::stalled(Clock::time_point now) const
{
    return now < stalledUntil_;
}

std::uint8_t Mpu401::readData()
{
    if (!toHost_.empty()) {
        lastRead_ = toHost_.front();
        toHost_.pop_front();
    }
    return lastRead_;
}

void Mpu401::command(std::uint8_t code)
{
    switch (code) {
    case COMMAND_RESET:
        toHost_.clear();
        forwardSysEx_ = false;
        inIncomingSysEx_ = false;
        announce(Outgoing::None);
        break;
    case COMMAND_FORWARD_SYSEX_ON:
        forwardSysEx_ = true;
        break;
    case COMMAND_FORWARD_SYSEX_OFF:
        forwardSysEx_ = false;
        break;
    case COMMAND_SEND_SYSTEM:
        announce(Outgoing::SystemExclusive);
        break;
    default:
        if (code >= COMMAND_SEND_CHANNEL_FIRST && code <= COMMAND_SEND_CHANNEL_LAST)
            announce(Outgoing::ChannelStatus);
        break;
    }
    toHost(ACKNOWLEDGE);
    if (code == COMMAND_VERSION)
        toHost(VERSION);
    else if (code == COMMAND_REVISION)
        toHost(REVISION);
}

std::optional<Mpu401::Message> Mpu401::dataFromHost(std::uint8_t byte)
{
    switch (outgoing_) {
    case Outgoing::None:
        return std::nullopt;
    case Outgoing::SystemExclusive:
        outMessage_.push_back(byte);
        if (byte != SYSEX_END)
            return std::nullopt;
        inIncomingSysEx_ = false;   // what is left of a message half received belongs to no answer of this one
        break;
    case Outgoing::ChannelStatus:
        if (byte < FIRST_STATUS || byte >= FIRST_SYSTEM) {
            announce(Outgoing::None);
            return std::nullopt;
        }
        outMessage_.push_back(byte);
        channelLength_ = channelMessageLength(byte);
        outgoing_ = Outgoing::ChannelData;
        return std::nullopt;
    case Outgoing::ChannelData:
        outMessage_.push_back(byte);
        if (outMessage_.size() < channelLength_)
            return std::nullopt;
        break;
    }
    Message complete = std::move(outMessage_);
    announce(Outgoing::None);
    return complete;
}

void Mpu401::announce(Outgoing kind)
{
    outgoing_ = kind;
    outMessage_.clear();
    channelLength_ = 0;
}
