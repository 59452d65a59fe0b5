// Tests of the MPU-401 port driver: poll limits, the drain, and the interface's answers.
#include <gtest/gtest.h>

#include <functional>

#include "link_fixture.h"
#include "ports.h"

namespace {

// A card whose status the test scripts, counting every access.
class ScriptedCard : public PortDevice {
public:
    std::function<std::uint8_t(int statusRead)> status = [](int) { return std::uint8_t{0xC0}; };
    std::uint8_t data = 0x00;
    std::function<std::uint8_t(int dataRead)> stream;   // when set, the bytes read, one after another
    int statusReads = 0;
    int dataReads = 0;
    int writes = 0;

    std::uint8_t read(std::uint16_t port) override
    {
        if (port & 1)
            return status(statusReads++);
        return stream ? stream(dataReads++) : (++dataReads, data);
    }
    void write(std::uint16_t, std::uint8_t) override { ++writes; }
};

class PortDriverTest : public LinkTest {
protected:
    void SetUp() override
    {
        LinkTest::SetUp();
        TheMachine().bus().attach(&card, 0x300, 2);
        MPU_PORT_DATA = 0x300;
        MPU_PORT_STAT = 0x301;
    }
    void TearDown() override
    {
        TheMachine().bus().detach(&card);
        LinkTest::TearDown();
    }
    ScriptedCard card;
};

TEST_F(PortDriverTest, BusyInterfaceGivesUpAfter1000PollsWithoutWriting)
{
    EXPECT_EQ(io401_putcmd(0xAC), -1);
    EXPECT_EQ(card.statusReads, 1000);
    EXPECT_EQ(io401_putdata(0x42), -1);
    EXPECT_EQ(card.statusReads, 2000);
    EXPECT_EQ(card.writes, 0);
    EXPECT_EQ(io401_getdata(), -1);
    EXPECT_EQ(card.statusReads, 3000);
    EXPECT_EQ(card.dataReads, 0);
}

TEST_F(PortDriverTest, CommandReturnsWhateverByteAnswersFirst)
{
    card.status = [](int) { return std::uint8_t{0x00}; };
    card.data = 0x42;
    EXPECT_EQ(io401_putcmd(0x97), 0x42);
    EXPECT_EQ(card.writes, 1);
}

TEST_F(PortDriverTest, DrainEndsOnlyAfter1000SuccessivePollsFindNothing)
{
    // One byte shows up at poll 999; the drain reads it and then polls 1000 more times.
    card.status = [](int n) { return std::uint8_t(n == 999 ? 0x00 : 0x80); };
    syncronizeMPU();
    EXPECT_EQ(card.dataReads, 1);
    EXPECT_EQ(card.statusReads, 2000);
}

TEST_F(PortDriverTest, DrainOfInputThatNeverPausesEndsAtItsLimit)
{
    card.status = [](int) { return std::uint8_t{0x00}; };
    card.data = 0x11;
    syncronizeMPU();
    EXPECT_GE(card.statusReads, IO401_DRAIN_POLLS);
    EXPECT_LE(card.statusReads, IO401_DRAIN_POLLS + 1);
}

struct FloodCase {
    const char* what;
    std::vector<std::uint8_t> cycle;   // what the far side sends, over and over
};

// Never a whole message of the length asked for: the receive gives up.
const FloodCase FLOOD_CASES[] = {
    {"data bytes only", {0x11, 0x22, 0x33}},
    {"messages begun again and again", {0xF0, 0x43, 0x00, 0x04, 0x20, 0x00, 0x11, 0x11, 0x11}},
    {"short messages", {0xF0, 0x43, 0x00, 0x7E, 0xF7}},
    {"messages broken off", {0xF0, 0x43, 0x00, 0x04, 0xF9, 0x11}},
};

TEST_F(PortDriverTest, ReceiveDuringAFloodEndsWithinTheWaitForAStart)
{
    card.status = [](int) { return std::uint8_t{0x00}; };
    constexpr int BANK_DUMP = 4104;
    std::vector<char> buffer(BANK_DUMP);
    for (const FloodCase& c : FLOOD_CASES) {
        card.stream = [&c](int n) { return c.cycle[static_cast<std::size_t>(n) % c.cycle.size()]; };
        card.statusReads = 0;
        card.dataReads = 0;
        EXPECT_EQ(link.RcvExcl(buffer.data(), BANK_DUMP), -1) << c.what;
        // 1001 read time-outs' worth of polls, and at most one message begun within them.
        EXPECT_LE(card.statusReads, 1001 * IO401_POLLS + BANK_DUMP) << c.what;
    }
}

TEST_F(PortDriverTest, ANewStartBeginsTheMessageAgain)
{
    // Half a message, then the whole one: the half is not glued in front of it.
    const std::vector<std::uint8_t> bytes = {0xF0, 0x43, 0x00, 0xF0, 0x43, 0x00, 0x03, 0x05, 0xF7};
    card.status = [](int) { return std::uint8_t{0x00}; };
    card.stream = [&bytes](int n) { return bytes[static_cast<std::size_t>(n) % bytes.size()]; };
    char message[6];
    ASSERT_EQ(link.RcvExcl(message, sizeof message), 0);
    EXPECT_EQ(std::vector<char>(message, message + 6),
              (std::vector<char>{static_cast<char>(0xF0), 0x43, 0x00, 0x03, 0x05, static_cast<char>(0xF7)}));
}

TEST_F(LinkTest, AbsentInterfaceTimesOutEverywhereAndTestGivesFF)
{
    TheMachine().setInterfacePresent(false);
    EXPECT_EQ(io401_putcmd(0xFF), -1);
    EXPECT_EQ(io401_putdata(0xF0), -1);
    EXPECT_EQ(io401_getdata(), -1);
    char version = 0, revision = 0;
    link.TestMPU(&version, &revision);
    EXPECT_EQ(static_cast<unsigned char>(version), 0xFF);
    EXPECT_EQ(static_cast<unsigned char>(revision), 0xFF);
}

TEST_F(LinkTest, WrongPortBaseTimesOutLikeAnAbsentInterface)
{
    MPU_PORT_DATA = 0x2A0;
    MPU_PORT_STAT = 0x2A1;
    char version = 0, revision = 0;
    link.TestMPU(&version, &revision);
    EXPECT_EQ(static_cast<unsigned char>(version), 0xFF);
    VCED voice{};
    EXPECT_EQ(link.SndPatch(&voice), -1);
    EXPECT_TRUE(wire().empty());
}

TEST_F(LinkTest, TestReportsVersionAndRevisionAfterDrainingStaleBytes)
{
    // Leave an acknowledge and a version byte waiting, as a half-read command would.
    outp(static_cast<unsigned>(MPU_PORT_STAT), 0xAC);
    char version = 0, revision = 0;
    link.TestMPU(&version, &revision);
    EXPECT_EQ(version, 0x15);
    EXPECT_EQ(revision, 0x01);
    EXPECT_EQ(io401_getdata(), -1);
}

TEST_F(LinkTest, ResetLeavesNothingWaitingAndForwardingOff)
{
    outp(static_cast<unsigned>(MPU_PORT_STAT), 0x97);
    link.ResetMPU();
    EXPECT_FALSE(TheMachine().mpu().forwardingSystemExclusive());
    EXPECT_EQ(io401_getdata(), -1);
}

} // namespace
