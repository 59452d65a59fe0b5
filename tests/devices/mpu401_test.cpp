// Tests of the MPU-401 emulation, driven through the port bus as the program drives it.
#include "mpu401.h"

#include <gtest/gtest.h>

#include <thread>

#include "hex_bytes.h"
#include "wire_log.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr std::uint16_t DATA = 0x330;
constexpr std::uint16_t STATUS = 0x331;

// An endpoint that keeps what the interface sends it.
class RecordingEndpoint : public MidiEndpoint {
public:
    void connect(MidiInput* connected) override { input = connected; }
    void send(std::span<const std::uint8_t> message) override { sent.emplace_back(message.begin(), message.end()); }

    MidiInput* input = nullptr;
    std::vector<Bytes> sent;
};

class Mpu401Test : public ::testing::Test {
protected:
    Mpu401Test()
    {
        bus.attach(&mpu, DATA, 2);
        mpu.setEndpoint(&endpoint);
        mpu.setWireLog(&log);
    }

    void command(std::uint8_t code) { bus.write(STATUS, code); }
    void data(const Bytes& bytes)
    {
        for (std::uint8_t byte : bytes)
            bus.write(DATA, byte);
    }
    // Reads as the driver does: poll the status, read a byte while one waits.
    Bytes readAll()
    {
        Bytes read;
        while ((bus.read(STATUS) & MPU_STATUS_INPUT_EMPTY) == 0)
            read.push_back(bus.read(DATA));
        return read;
    }
    // Bytes from the instrument, due at the given time.
    void arrive(const Bytes& bytes, Clock::time_point due = Clock::now())
    {
        for (std::uint8_t byte : bytes)
            mpu.receive(byte, due);
    }
    std::vector<std::string> logged() const
    {
        std::vector<std::string> text;
        for (const WireLog::Message& message : log.messages())
            text.push_back(WireLog::hex(message));
        return text;
    }

    PortBus bus;
    Mpu401 mpu;
    RecordingEndpoint endpoint;
    WireLog log;
};

TEST_F(Mpu401Test, EveryCommandIsAnsweredWithAnAcknowledge)
{
    struct Case {
        std::uint8_t command;
        const char* answer;
    };
    const Case cases[] = {
        {0xFF, "FE"},    {0xAC, "FE 15"}, {0xAD, "FE 01"}, {0x97, "FE"}, {0x96, "FE"},
        {0xDF, "FE"},    {0xD0, "FE"},    {0xD7, "FE"},    {0x3F, "FE"}, {0x00, "FE"},
    };
    for (const Case& c : cases) {
        command(c.command);
        EXPECT_EQ(readAll(), fromHex(c.answer)) << std::hex << int(c.command);
    }
}

TEST_F(Mpu401Test, StatusShowsWhetherAByteWaitsAndNeverBusy)
{
    EXPECT_EQ(bus.read(STATUS), MPU_STATUS_INPUT_EMPTY);
    command(0xAC);
    EXPECT_EQ(bus.read(STATUS), 0x00);
    EXPECT_EQ(bus.read(DATA), 0xFE);
    EXPECT_EQ(bus.read(STATUS), 0x00);
    EXPECT_EQ(bus.read(DATA), 0x15);
    EXPECT_EQ(bus.read(STATUS), MPU_STATUS_INPUT_EMPTY);
}

TEST_F(Mpu401Test, DataReadWithNothingWaitingRepeatsTheLastByte)
{
    command(0xAD);
    EXPECT_EQ(readAll(), fromHex("FE 01"));
    EXPECT_EQ(bus.read(DATA), 0x01);
    EXPECT_EQ(bus.read(DATA), 0x01);
}

TEST_F(Mpu401Test, ResetEmptiesTheQueueAndSwitchesForwardingOff)
{
    command(0x97);
    EXPECT_TRUE(mpu.forwardingSystemExclusive());
    arrive(fromHex("F0 43 00 F7"));
    command(0xAC);
    command(0xFF);
    EXPECT_FALSE(mpu.forwardingSystemExclusive());
    EXPECT_EQ(readAll(), fromHex("FE"));
    arrive(fromHex("F0 43 00 F7"));
    EXPECT_EQ(readAll(), Bytes{});
}

TEST_F(Mpu401Test, SystemExclusiveReachesTheHostOnlyWhileForwardingIsOn)
{
    const Bytes message = fromHex("F0 43 00 7E F7");
    arrive(message);
    EXPECT_EQ(readAll(), Bytes{});

    command(0x97);
    EXPECT_EQ(readAll(), fromHex("FE"));
    arrive(message);
    EXPECT_EQ(readAll(), message);

    command(0x96);
    EXPECT_EQ(readAll(), fromHex("FE"));
    arrive(message);
    EXPECT_EQ(readAll(), Bytes{});
}

TEST_F(Mpu401Test, OnlySystemExclusiveBytesPassTheFilter)
{
    struct Case {
        const char* arriving;
        const char* passed;
    };
    const Case cases[] = {
        {"F0 43 10 F7", "F0 43 10 F7"},
        {"F0 43 F8 10 FE FF F7", "F0 43 10 F7"},   // realtime dropped, the message goes on
        {"F0 43 10 90 3C 40 F7", "F0 43 10"},      // a status byte cuts it, its message is dropped
        {"F0 43 F1 05 F7", "F0 43"},               // so does a system common byte
        {"90 3C 40 C0 05 F7 3C", ""},              // channel messages and stray bytes never pass
        {"F0 01 F0 02 F7", "F0 01 F0 02 F7"},      // a new start simply starts again
    };
    command(0x97);
    readAll();
    for (const Case& c : cases) {
        arrive(fromHex(c.arriving));
        EXPECT_EQ(readAll(), fromHex(c.passed)) << c.arriving;
    }
}

TEST_F(Mpu401Test, ResetForgetsASystemExclusiveHalfReceived)
{
    command(0x97);
    arrive(fromHex("F0 43 00"));
    command(0xFF);
    command(0x97);
    readAll();
    arrive(fromHex("01 02 F7 F0 05 F7"));
    EXPECT_EQ(readAll(), fromHex("F0 05 F7"));
}

TEST_F(Mpu401Test, AcknowledgeLandsBehindDueBytesAndAheadOfBytesStillOnTheWire)
{
    command(0x97);
    readAll();
    const Clock::time_point now = Clock::now();
    arrive(fromHex("F0 43 00"), now - 1ms);
    arrive(fromHex("7E 00 21"), now + 30ms);
    command(0xAC);
    EXPECT_EQ(readAll(), fromHex("F0 43 00 FE 15"));

    // The rest becomes readable once due.
    std::this_thread::sleep_until(now + 40ms);
    EXPECT_EQ(readAll(), fromHex("7E 00 21"));
}

TEST_F(Mpu401Test, ForwardingCountsWhenAByteBecomesDueNotWhenItArrives)
{
    const Clock::time_point now = Clock::now();
    arrive(fromHex("F0 01 F7"), now - 1ms);
    command(0x97);   // too late for a byte already due at this access: it is dropped
    arrive(fromHex("F0 02 F7"), now - 1ms);
    EXPECT_EQ(readAll(), fromHex("FE F0 02 F7"));
}

TEST_F(Mpu401Test, OutgoingSystemExclusiveGoesOutOnlyWhenComplete)
{
    command(0xDF);
    data(fromHex("F0 43 10 12 27 1F"));
    EXPECT_TRUE(log.messages().empty());
    EXPECT_TRUE(endpoint.sent.empty());
    data(fromHex("F7"));
    EXPECT_EQ(logged(), std::vector<std::string>{"F0 43 10 12 27 1F F7"});
    ASSERT_EQ(endpoint.sent.size(), 1u);
    EXPECT_EQ(endpoint.sent[0], fromHex("F0 43 10 12 27 1F F7"));

    // The announcement covered one message: what follows is ignored.
    data(fromHex("F0 43 10 12 27 1F F7"));
    EXPECT_EQ(endpoint.sent.size(), 1u);
}

TEST_F(Mpu401Test, ChannelMessageTakesAsManyDataBytesAsItsStatus)
{
    struct Case {
        std::uint8_t command;
        const char* written;
        const char* sent;
    };
    const Case cases[] = {
        {0xD7, "C0 05 06", "C0 05"},      // program change: one data byte
        {0xD0, "D3 40 41", "D3 40"},      // channel pressure: one
        {0xD1, "90 3C 40 41", "90 3C 40"},
        {0xD2, "E0 00 40", "E0 00 40"},
        {0xD3, "05 C0 05", ""},          // no status byte: nothing goes out
    };
    for (const Case& c : cases) {
        log.clear();
        command(c.command);
        data(fromHex(c.written));
        const std::string expected = c.sent;
        EXPECT_EQ(logged(), expected.empty() ? std::vector<std::string>{} : std::vector<std::string>{expected})
            << c.written;
    }
}

TEST_F(Mpu401Test, DataWithNothingAnnouncedIsIgnored)
{
    data(fromHex("F0 43 10 12 27 1F F7 C0 05"));
    EXPECT_TRUE(log.messages().empty());
    EXPECT_TRUE(endpoint.sent.empty());
}

TEST_F(Mpu401Test, ResetOrANewAnnouncementDropsAMessageHalfSent)
{
    command(0xDF);
    data(fromHex("F0 43 10"));
    command(0xFF);
    data(fromHex("12 27 1F F7"));
    command(0xDF);
    data(fromHex("F0 43 10"));
    command(0xDF);
    data(fromHex("F0 43 20 03 F7"));
    EXPECT_EQ(logged(), std::vector<std::string>{"F0 43 20 03 F7"});
}

TEST_F(Mpu401Test, EndpointMayAnswerFromInsideSend)
{
    // An endpoint that answers at once, as the simulator does.
    class AnsweringEndpoint : public RecordingEndpoint {
    public:
        void send(std::span<const std::uint8_t>) override
        {
            for (std::uint8_t byte : fromHex("F0 43 00 F7"))
                input->receive(byte, Clock::now());
        }
    } answering;
    answering.connect(&mpu);
    mpu.setEndpoint(&answering);
    command(0x97);
    command(0xDF);
    data(fromHex("F0 43 20 03 F7"));
    EXPECT_EQ(readAll(), fromHex("FE FE F0 43 00 F7"));
}

TEST_F(Mpu401Test, BytesFromAnotherThreadArriveWholeAndInOrder)
{
    command(0x97);
    readAll();
    Bytes sent{0xF0};
    for (int k = 0; k < 2000; ++k)
        sent.push_back(static_cast<std::uint8_t>(k & 0x7F));
    sent.push_back(0xF7);

    std::thread instrument([&] { arrive(sent); });
    Bytes read;
    while (read.size() < sent.size()) {
        if ((bus.read(STATUS) & MPU_STATUS_INPUT_EMPTY) == 0)
            read.push_back(bus.read(DATA));
    }
    instrument.join();
    EXPECT_EQ(read, sent);
}

TEST_F(Mpu401Test, PowerOnResetEmptiesBothQueues)
{
    command(0x97);
    arrive(fromHex("F0 43"), Clock::now() + 1h);
    command(0xDF);
    data(fromHex("F0 43"));
    mpu.reset();
    EXPECT_FALSE(mpu.forwardingSystemExclusive());
    EXPECT_EQ(bus.read(STATUS), MPU_STATUS_INPUT_EMPTY);
    data(fromHex("F7"));
    EXPECT_TRUE(log.messages().empty());
}

TEST_F(Mpu401Test, MessageItsMidiSideDidNotTakeKeepsItBusyForAWhile)
{
    class GonePort : public RecordingEndpoint {
    public:
        bool tookLastMessage() const override { return false; }
    } gone;
    mpu.setEndpoint(&gone);
    command(0xDF);
    readAll();
    data(fromHex("F0 43 10 12 27 1F F7"));
    EXPECT_EQ(bus.read(STATUS), MPU_STATUS_OUTPUT_BUSY | MPU_STATUS_INPUT_EMPTY);
    command(0x97);   // lost: no acknowledge, forwarding stays off
    EXPECT_EQ(bus.read(STATUS), MPU_STATUS_OUTPUT_BUSY | MPU_STATUS_INPUT_EMPTY);
    EXPECT_FALSE(mpu.forwardingSystemExclusive());

    std::this_thread::sleep_for(Mpu401::STALL);
    EXPECT_EQ(bus.read(STATUS), MPU_STATUS_INPUT_EMPTY);
    mpu.setEndpoint(&endpoint);
    command(0xDF);
    data(fromHex("F0 43 10 12 27 1F F7"));
    EXPECT_EQ(endpoint.sent.size(), 1u);
    EXPECT_EQ(bus.read(STATUS) & MPU_STATUS_OUTPUT_BUSY, 0);
}

TEST_F(Mpu401Test, FloodKeepsOnlyTheNewestBytesBehindAMark)
{
    command(0x97);
    readAll();
    Bytes flood;
    for (std::size_t k = 0; k < 3 * Mpu401::INPUT_LIMIT; ++k)
        flood.push_back(k % 1000 == 0 ? 0xF0 : static_cast<std::uint8_t>(k & 0x7F));
    arrive(flood);
    EXPECT_EQ(mpu.bytesHeld(), Mpu401::INPUT_LIMIT);
    const Bytes read = readAll();
    ASSERT_EQ(read.size(), Mpu401::INPUT_LIMIT);
    EXPECT_EQ(read.front(), Mpu401::OVERFLOW_MARK);
    EXPECT_TRUE(std::equal(read.begin() + 1, read.end(), flood.end() - static_cast<long>(read.size() - 1)));
}

TEST_F(Mpu401Test, InputTheHostNeverGetsTakesNoRoom)
{
    // Active sensing and clock, channel messages, System Exclusive while forwarding is off:
    // none of it waits for the host to come by.
    const Bytes idle = fromHex("FE F8 90 40 7F F0 43 10 12 27 1F F7");
    for (int k = 0; k < 10000; ++k)
        arrive(idle);
    EXPECT_EQ(mpu.bytesHeld(), 0u);
    // Bytes not yet due are held up to the limit; beyond it the oldest counts as arrived.
    command(0x97);
    readAll();
    Bytes answer{0xF0};
    answer.resize(2 * Mpu401::INPUT_LIMIT, 0x11);
    arrive(answer, Clock::now() + 1h);
    EXPECT_EQ(mpu.bytesHeld(), 2 * Mpu401::INPUT_LIMIT);   // held for the host and still on the way
    EXPECT_EQ(readAll().size(), Mpu401::INPUT_LIMIT);
}

TEST_F(Mpu401Test, ANewRequestDropsTheRestOfAMessageHalfReceived)
{
    command(0x97);
    arrive(fromHex("F0 43 00 04 20 00 11 22"));
    readAll();
    command(0xDF);
    data(fromHex("F0 43 20 04 F7"));
    arrive(fromHex("33 44 F7 F0 43 00 F7"));
    EXPECT_EQ(readAll(), fromHex("FE F0 43 00 F7"));
}

TEST_F(Mpu401Test, AnswersAtItsMovedBase)
{
    mpu.setBase(0x300);
    bus.attach(&mpu, 0x300, 2);
    bus.write(0x301, 0xAC);
    EXPECT_EQ(bus.read(0x301), 0x00);
    EXPECT_EQ(bus.read(0x300), 0xFE);
    EXPECT_EQ(bus.read(STATUS), 0xFF);
}

} // namespace
