// Joins the pieces a port hands over into whole channel messages (notes, controllers, pitch bend, program changes).
#pragma once
#include <cstdint>
#include <functional>
#include <span>

// Keeps running status across pieces. Realtime bytes (F8..FF) are skipped;
// System Exclusive (F0 .. F7) and the other system messages are left to
// others and end running status; data bytes with no status are ignored.
class ChannelAssembler {
public:
    using Sink = std::function<void(std::span<const std::uint8_t>)>;
    explicit ChannelAssembler(Sink sink) : sink_(std::move(sink)) {}

    void take(std::span<const std::uint8_t> piece);

private:
    Sink sink_;
    std::uint8_t message_[3] = {};
    std::size_t have_ = 0;       // bytes of message_ filled, status included
    std::size_t length_ = 0;     // bytes the message takes; 0 while there is no status
    std::size_t skip_ = 0;       // data bytes of a system message still to pass over
    bool inSystemExclusive_ = false;
};
