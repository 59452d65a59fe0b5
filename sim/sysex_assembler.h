// Joins the pieces a port hands over into whole System Exclusive messages for the simulator.
#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

// Collects F0 .. F7 across pieces. Realtime bytes (F8..FF) are skipped; any
// other status byte drops a message half collected; bytes outside a message
// are ignored (the simulated instrument hears only System Exclusive).
class SysExAssembler {
public:
    using Sink = std::function<void(std::span<const std::uint8_t>)>;
    explicit SysExAssembler(Sink sink) : sink_(std::move(sink)) {}

    void take(std::span<const std::uint8_t> piece);

private:
    Sink sink_;
    std::vector<std::uint8_t> message_;
    bool inMessage_ = false;
};
