// Tests of the link over the real-port bridge fed by a fake port: pieces, junk, damaged and echoed answers, a port gone.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "hex_bytes.h"
#include "link_fixture.h"
#include "midi_devices.h"
#include "midi_port_bridge.h"
#include "problem.h"

namespace {

// Turns the request sent and the instrument's answer into what the port hands over, piece by piece.
using Mangle = std::function<std::vector<Bytes>(const Bytes& request, const Bytes& answer)>;

std::vector<Bytes> InPieces(const Bytes& bytes, std::size_t size)
{
    std::vector<Bytes> pieces;
    for (std::size_t at = 0; at < bytes.size(); at += size)
        pieces.emplace_back(bytes.begin() + at, bytes.begin() + std::min(bytes.size(), at + size));
    return pieces;
}

// A simulated instrument behind a real-port bridge: its answers pass through mangle on their way back.
class FakePort : public MidiInput {
public:
    FakePort()
        : bridge_([this](std::span<const std::uint8_t> part) {
              answer(Bytes(part.begin(), part.end()));
              return true;
          })
    {
        synth_.connect(this);
    }

    void receive(std::uint8_t byte, std::chrono::steady_clock::time_point) override { answer_.push_back(byte); }

    MidiPortBridge& bridge() { return bridge_; }
    Tx81zSimulator& synth() { return synth_; }
    Mangle mangle = [](const Bytes&, const Bytes& answer) { return std::vector<Bytes>{answer}; };

private:
    void answer(const Bytes& request)
    {
        answer_.clear();
        synth_.send(request);
        for (const Bytes& piece : mangle(request, answer_))
            bridge_.deliver(piece);
    }

    Tx81zSimulator synth_;
    MidiPortBridge bridge_;
    Bytes answer_;
};

class BridgeLinkTest : public LinkTest {
protected:
    void SetUp() override
    {
        LinkTest::SetUp();
        TheMachine().setEndpoint(&port.bridge());
        port.synth().setDevice(0);
    }
    void TearDown() override
    {
        TheMachine().setEndpoint(nullptr);
        LinkTest::TearDown();
    }

    bool voiceMatchesSynth(const VCED& voice) { return std::memcmp(&voice, port.synth().state().vced.data(), sizeof voice) == 0; }

    FakePort port;
};

struct BadAnswerCase {
    const char* what;
    Mangle mangle;
    int expected;   // GetPatch's result
};

const BadAnswerCase BAD_ANSWER_CASES[] = {
    {"in pieces of 7", [](const Bytes&, const Bytes& a) { return InPieces(a, 7); }, 0},
    {"clock and active sensing inside",
     [](const Bytes&, const Bytes& a) {
         Bytes b = a;
         b.insert(b.begin() + 40, {0xF8, 0xFE, 0xF8});
         return InPieces(b, 16);
     },
     0},
    {"junk before the start", [](const Bytes&, const Bytes& a) { return std::vector<Bytes>{{0x12, 0x90, 0x40, 0x7F, 0xF7}, a}; }, 0},
    {"a note on inside",
     [](const Bytes&, const Bytes& a) {
         Bytes b = a;
         b.insert(b.begin() + 30, {0x90, 0x40, 0x7F});
         return std::vector<Bytes>{b};
     },
     -1},
    {"cut off before F7", [](const Bytes&, const Bytes& a) { return std::vector<Bytes>{Bytes(a.begin(), a.end() - 10)}; }, -1},
    {"our request echoed first", [](const Bytes& r, const Bytes& a) { return std::vector<Bytes>{r, a}; }, 0},
    {"nothing but junk", [](const Bytes&, const Bytes&) { return std::vector<Bytes>{{0xF0, 0x7E, 0x01}, {0x35, 0x80, 0x11}}; }, -1},
    {"the port is gone", [](const Bytes&, const Bytes&) { return std::vector<Bytes>{}; }, -1},
};

TEST_F(BridgeLinkTest, BadAnswersAreRejectedAndTheNextTransferWorks)
{
    for (const BadAnswerCase& c : BAD_ANSWER_CASES) {
        port.mangle = c.mangle;
        VCED voice{};
        EXPECT_EQ(link.GetPatch(&voice), c.expected) << c.what;
        if (c.expected == 0) {
            EXPECT_TRUE(voiceMatchesSynth(voice)) << c.what;
        }

        port.mangle = [](const Bytes&, const Bytes& a) { return std::vector<Bytes>{a}; };
        VCED next{};
        EXPECT_EQ(link.GetPatch(&next), 0) << "after " << c.what;
        EXPECT_TRUE(voiceMatchesSynth(next)) << "after " << c.what;
    }
}

TEST_F(BridgeLinkTest, BankInPiecesArrivesWhole)
{
    port.mangle = [](const Bytes&, const Bytes& a) { return InPieces(a, 256); };
    VMEM bank{};
    ASSERT_EQ(link.GetPatch(&bank), 0);
    EXPECT_EQ(std::memcmp(&bank, port.synth().state().vmem.data(), sizeof bank), 0);
}

TEST_F(BridgeLinkTest, HalfABankDoesNotSpoilTheNextOne)
{
    // A port that hands a System Exclusive message over only once it has
    // seen its end glues a half bank, cut off before its 0xF7, in front of
    // the next answer; one that hands it over at once brings the half alone.
    struct Case {
        const char* what;
        bool heldByThePort;
    };
    for (const Case c : {Case{"held by the port", true}, Case{"handed over at once", false}}) {
        port.bridge().setHoldsMessagesUntilWhole(c.heldByThePort);
        Bytes half;
        port.mangle = [&](const Bytes&, const Bytes& a) {
            half.assign(a.begin(), a.begin() + static_cast<long>(a.size() / 2));
            return c.heldByThePort ? std::vector<Bytes>{} : std::vector<Bytes>{half};
        };
        VMEM bank{};
        EXPECT_EQ(link.GetPatch(&bank), -1) << c.what;
        // What the musician is told: the port that showed the half says it was cut off; the one that
        // held it shows nothing, and its no-answer hint names a cut-off answer among the causes.
        const std::string hint = FailedReceiveHint();
        if (c.heldByThePort) {
            EXPECT_EQ(link.AskLastAnswer(), AnswerSeen::Nothing);
            EXPECT_NE(hint.find("The TX81Z did not answer"), std::string::npos) << hint;
            EXPECT_NE(hint.find("Or its answer was cut off on the way"), std::string::npos) << hint;
        } else {
            EXPECT_EQ(link.AskLastAnswer(), AnswerSeen::CutOff);
            EXPECT_EQ(hint.find("The TX81Z began to answer, but the answer was cut off after 2052 of 4104 bytes"), 0u) << hint;
        }
        port.mangle = [&](const Bytes&, const Bytes& a) {
            return c.heldByThePort ? std::vector<Bytes>{joined({half, a})} : std::vector<Bytes>{a};
        };
        ASSERT_EQ(link.GetPatch(&bank), 0) << c.what;
        EXPECT_EQ(std::memcmp(&bank, port.synth().state().vmem.data(), sizeof bank), 0) << c.what;
    }
}

TEST_F(BridgeLinkTest, SendThroughAPortThatDoesNotTakeItFails)
{
    MidiPortBridge gone([](std::span<const std::uint8_t>) { return false; });
    TheMachine().setEndpoint(&gone);
    VCED voice{};
    EXPECT_EQ(link.SndPatch(&voice), -1);
    TheMachine().setEndpoint(&port.bridge());
    EXPECT_EQ(link.SndPatch(&voice), 0);
}

TEST_F(BridgeLinkTest, EchoedDumpIsHarmless)
{
    port.mangle = [](const Bytes& r, const Bytes& a) { return std::vector<Bytes>{r, a}; };
    VCED voice{};
    ASSERT_EQ(link.GetPatch(&voice), 0);   // the answer's start begins the message again
    voice.alg = 6;
    EXPECT_EQ(link.SndPatch(&voice), 0);   // its echo comes back into the interface
    EXPECT_EQ(port.synth().state().vced[52], 6);
    port.mangle = [](const Bytes&, const Bytes& a) { return std::vector<Bytes>{a}; };
    VCED back{};
    EXPECT_EQ(link.GetPatch(&back), 0);
    EXPECT_EQ(back.alg, 6);
}

TEST(MidiDevices, SimulatorComesFirstAndAMissingPortFallsBackToIt)
{
    EXPECT_EQ(MidiDeviceNames().front(), SIMULATOR_DEVICE);
    EXPECT_FALSE(ConnectMidiDevice("JACK: no such port"));
    TheMachine().simulator().setDevice(0);
    Tx81zMidi link;
    link.ConfigChanel(0);
    VCED voice{};
    EXPECT_EQ(link.GetPatch(&voice), 0);
}

} // namespace
