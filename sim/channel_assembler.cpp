// The channel message assembler of tx81z-sim.
#include "channel_assembler.h"

namespace {

// Data bytes of the system common messages F1..F6.
std::size_t SystemDataBytes(std::uint8_t status)
{
    switch (status) {
    case 0xF1:
    case 0xF3: return 1;
    case 0xF2: return 2;
    default: return 0;
    }
}

} // namespace

void ChannelAssembler::take(std::span<const std::uint8_t> piece)
{
    for (std::uint8_t byte : piece) {
        if (byte >= 0xF8)
            continue;
        if (byte >= 0xF0) {
            inSystemExclusive_ = byte == 0xF0;
            skip_ = SystemDataBytes(byte);
            length_ = 0;
            continue;
        }
        if (byte >= 0x80) {
            inSystemExclusive_ = false;
            skip_ = 0;
            const std::uint8_t kind = byte & 0xF0;
            message_[0] = byte;
            have_ = 1;
            length_ = kind == 0xC0 || kind == 0xD0 ? 2 : 3;
            continue;
        }
        if (inSystemExclusive_)
            continue;
        if (skip_ > 0) {
            --skip_;
            continue;
        }
        if (length_ == 0)
            continue;
        message_[have_++] = byte;
        if (have_ == length_) {
            sink_(std::span<const std::uint8_t>(message_, length_));
            have_ = 1;   // running status: the next data bytes make the next message
        }
    }
}
