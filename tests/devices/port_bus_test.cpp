// Tests of the port bus: claims, floating ports, detaching.
#include "port_bus.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// A device that answers each read with the low byte of the port and remembers writes.
class EchoDevice : public PortDevice {
public:
    std::uint8_t read(std::uint16_t port) override { return static_cast<std::uint8_t>(port & 0xFF); }
    void write(std::uint16_t port, std::uint8_t value) override { writes.emplace_back(port, value); }

    std::vector<std::pair<std::uint16_t, std::uint8_t>> writes;
};

TEST(PortBus, UnclaimedPortsReadFloatingAndIgnoreWrites)
{
    PortBus bus;
    EchoDevice device;
    bus.attach(&device, 0x330, 2);
    for (std::uint16_t port : {0x000, 0x32F, 0x332, 0x340, 0xFFFF}) {
        EXPECT_EQ(bus.read(port), 0xFF) << std::hex << port;
        bus.write(port, 0x12);
    }
    EXPECT_TRUE(device.writes.empty());
}

TEST(PortBus, ClaimedPortsReachTheDeviceWithTheirAddress)
{
    PortBus bus;
    EchoDevice device;
    bus.attach(&device, 0x330, 2);
    EXPECT_EQ(bus.read(0x330), 0x30);
    EXPECT_EQ(bus.read(0x331), 0x31);
    bus.write(0x331, 0x3F);
    bus.write(0x330, 0xF0);
    const std::vector<std::pair<std::uint16_t, std::uint8_t>> expected{{0x331, 0x3F}, {0x330, 0xF0}};
    EXPECT_EQ(device.writes, expected);
}

TEST(PortBus, AttachingAgainMovesTheClaimAndDetachingFreesIt)
{
    PortBus bus;
    EchoDevice device;
    bus.attach(&device, 0x330, 2);
    bus.attach(&device, 0x300, 2);
    EXPECT_EQ(bus.read(0x330), 0xFF);
    EXPECT_EQ(bus.read(0x301), 0x01);
    bus.detach(&device);
    EXPECT_EQ(bus.read(0x301), 0xFF);
}

TEST(PortBus, LaterClaimAnswersWhereClaimsOverlap)
{
    PortBus bus;
    EchoDevice first;
    EchoDevice second;
    bus.attach(&first, 0x330, 4);
    bus.attach(&second, 0x332, 4);
    bus.write(0x331, 1);
    bus.write(0x332, 2);
    EXPECT_EQ(first.writes.size(), 1u);
    ASSERT_EQ(second.writes.size(), 1u);
    EXPECT_EQ(second.writes[0].first, 0x332);
    bus.detach(&second);
    bus.write(0x332, 3);
    EXPECT_EQ(first.writes.size(), 2u);
}

TEST(PortBus, PacedAccessesStillReachTheDevice)
{
    PortBus bus;
    EchoDevice device;
    bus.attach(&device, 0x330, 2);
    bus.setAccessTime(std::chrono::microseconds{1});
    for (int access = 0; access < 10; ++access)
        EXPECT_EQ(bus.read(0x331), 0x31);
    bus.setAccessTime(std::chrono::nanoseconds{0});
    EXPECT_EQ(bus.read(0x330), 0x30);
}

} // namespace
