// The port bus: claims, floating reads and the pacing of port accesses.
#include "port_bus.h"

#include <algorithm>

namespace {
constexpr std::uint8_t FLOATING_BUS = 0xFF;   // what an open ISA data bus reads
}

void PortBus::attach(PortDevice* device, std::uint16_t base, std::uint16_t count)
{
    detach(device);
    if (device != nullptr && count > 0)
        claims_.push_back({device, base, count});
}

void PortBus::detach(PortDevice* device)
{
    std::erase_if(claims_, [device](const Claim& claim) { return claim.device == device; });
}

std::uint8_t PortBus::read(std::uint16_t port)
{
    pace();
    PortDevice* device = deviceAt(port);
    return device != nullptr ? device->read(port) : FLOATING_BUS;
}

void PortBus::write(std::uint16_t port, std::uint8_t value)
{
    pace();
    if (PortDevice* device = deviceAt(port))
        device->write(port, value);
}

void PortBus::setAccessTime(std::chrono::nanoseconds duration)
{
    accessTime_ = std::max(duration, std::chrono::nanoseconds{0});
}

PortDevice* PortBus::deviceAt(std::uint16_t port) const
{
    // The latest claim wins, so search from the back.
    const auto claim = std::find_if(claims_.rbegin(), claims_.rend(), [port](const Claim& c) {
        return port >= c.base && port - c.base < c.count;
    });
    return claim != claims_.rend() ? claim->device : nullptr;
}

void PortBus::pace()
{
    if (accessTime_ == std::chrono::nanoseconds{0})
        return;
    const auto earliest = lastAccess_ + accessTime_;
    auto now = std::chrono::steady_clock::now();
    while (now < earliest)
        now = std::chrono::steady_clock::now();
    lastAccess_ = now;
}
