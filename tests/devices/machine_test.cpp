// Tests of the machine: the interface on the bus, the simulator behind it, other endpoints.
#include "machine.h"

#include <gtest/gtest.h>

#include "hex_bytes.h"

namespace {

constexpr std::uint16_t DATA = 0x330;
constexpr std::uint16_t STATUS = 0x331;

class RecordingEndpoint : public MidiEndpoint {
public:
    void connect(MidiInput* input) override { connected = input; }
    void send(std::span<const std::uint8_t> message) override { sent.emplace_back(message.begin(), message.end()); }

    MidiInput* connected = nullptr;
    std::vector<Bytes> sent;
};

// Sends one System Exclusive message as the program does: forwarding on, announce, the bytes.
void sendSystemExclusive(PortBus& bus, const Bytes& message)
{
    bus.write(STATUS, 0x97);
    bus.write(STATUS, 0xDF);
    for (std::uint8_t byte : message)
        bus.write(DATA, byte);
}

Bytes readAll(PortBus& bus)
{
    Bytes read;
    while ((bus.read(STATUS) & MPU_STATUS_INPUT_EMPTY) == 0)
        read.push_back(bus.read(DATA));
    return read;
}

TEST(Machine, SimulatorAnswersARequestThroughThePorts)
{
    Machine machine;
    machine.wireLog().setKeeping(true);
    const Bytes request = joined({fromHex("F0 43 20 7E"), textBytes("LM  8976S0"), fromHex("F7")});
    sendSystemExclusive(machine.bus(), request);
    const Bytes read = readAll(machine.bus());

    ASSERT_EQ(read.size(), 2 + 45u);
    EXPECT_EQ(Bytes(read.begin(), read.begin() + 8), fromHex("FE FE F0 43 00 7E 00 25"));
    EXPECT_EQ(Bytes(read.begin() + 18, read.begin() + 18 + 27), Bytes(machine.simulator().state().system.begin(),
                                                                        machine.simulator().state().system.end()));
    EXPECT_EQ(read.back(), 0xF7);
    ASSERT_EQ(machine.wireLog().messages().size(), 1u);
    EXPECT_EQ(machine.wireLog().messages()[0], request);
}

TEST(Machine, WireLogKeepsNothingUnlessAsked)
{
    Machine machine;
    std::vector<WireLog::Message> heard;
    machine.wireLog().setListener([&](const WireLog::Message& message) { heard.push_back(message); });
    const Bytes request = fromHex("F0 43 20 03 F7");
    sendSystemExclusive(machine.bus(), request);
    EXPECT_TRUE(machine.wireLog().messages().empty());
    EXPECT_EQ(heard, std::vector<WireLog::Message>{request});
}

TEST(Machine, PulledInterfaceLeavesEveryPortFloating)
{
    Machine machine;
    EXPECT_TRUE(machine.interfacePresent());
    EXPECT_EQ(machine.bus().read(STATUS), MPU_STATUS_INPUT_EMPTY);

    machine.setInterfacePresent(false);
    EXPECT_FALSE(machine.interfacePresent());
    machine.bus().write(STATUS, 0xAC);
    EXPECT_EQ(machine.bus().read(STATUS), 0xFF);
    EXPECT_EQ(machine.bus().read(DATA), 0xFF);

    machine.setInterfacePresent(true);
    EXPECT_EQ(machine.bus().read(STATUS), MPU_STATUS_INPUT_EMPTY) << "the command went nowhere";
}

TEST(Machine, AnotherEndpointTakesTheSimulatorsPlace)
{
    Machine machine;
    RecordingEndpoint other;
    machine.setEndpoint(&other);
    EXPECT_EQ(other.connected, &machine.mpu());
    sendSystemExclusive(machine.bus(), fromHex("F0 43 10 12 27 1F F7"));
    EXPECT_EQ(other.sent, std::vector<Bytes>{fromHex("F0 43 10 12 27 1F F7")});
    EXPECT_TRUE(machine.simulator().heard().empty());

    machine.setEndpoint(nullptr);
    EXPECT_EQ(other.connected, nullptr);
    sendSystemExclusive(machine.bus(), fromHex("F0 43 10 12 27 1F F7"));
    EXPECT_EQ(other.sent.size(), 1u);
    EXPECT_EQ(machine.simulator().heard().size(), 1u);
}

TEST(Machine, RealTimeStillAnswers)
{
    Machine machine;
    machine.setRealTime(true);
    sendSystemExclusive(machine.bus(), fromHex("F0 43 20 03 F7"));
    // Poll as the driver does until the voice dump (101 bytes, about 32 ms at wire speed) is in.
    Bytes read;
    for (int poll = 0; poll < 1000000 && read.size() < 2 + 101; ++poll) {
        if ((machine.bus().read(STATUS) & MPU_STATUS_INPUT_EMPTY) == 0)
            read.push_back(machine.bus().read(DATA));
    }
    ASSERT_EQ(read.size(), 2 + 101u);
    EXPECT_EQ(Bytes(read.begin(), read.begin() + 8), fromHex("FE FE F0 43 00 03 00 5D"));
    machine.setRealTime(false);
}

TEST(Machine, TheMachineIsOneMachine)
{
    EXPECT_EQ(&TheMachine(), &TheMachine());
}

} // namespace
