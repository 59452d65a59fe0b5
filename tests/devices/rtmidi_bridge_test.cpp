// Tests of the real-port bridge: port pairing, messages out in parts, bytes in, stale dumps.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "midi_port_bridge.h"
#include "midi_ports.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

struct PairCase {
    const char* what;
    std::vector<std::string> inputs;
    std::vector<std::string> outputs;
    std::vector<std::string> expected;   // names of the pairs
};

const PairCase PAIR_CASES[] = {
    {"same name both ways", {"UM-ONE:UM-ONE MIDI 1 20:0"}, {"UM-ONE:UM-ONE MIDI 1 20:0"}, {"X: UM-ONE:UM-ONE MIDI 1"}},
    {"JACK clients of one name", {"tx81z-sim-01:out"}, {"tx81z-sim:in"}, {"X: tx81z-sim"}},
    {"ALSA virtual ports", {"tx81z-sim:out 129:0"}, {"tx81z-sim:in 128:0"}, {"X: tx81z-sim"}},
    {"a2j capture and playback", {"a2j:MIDISPORT [24] (capture): Port A"}, {"a2j:MIDISPORT [24] (playback): Port A"},
     {"X: a2j:MIDISPORT [24] : Port A"}},
    {"no partner", {"keyboard:out"}, {"synth:in"}, {}},
    {"an output pairs once", {"a:out", "a-01:out"}, {"a:in"}, {"X: a"}},
    {"a number that is part of the name", {"sim-7:out"}, {"sim-7-01:in"}, {}},
};

TEST(MidiPorts, PairsByCommonName)
{
    for (const PairCase& c : PAIR_CASES) {
        std::vector<std::string> names;
        for (const MidiPortPair& pair : PairMidiPorts(0, "X", c.inputs, c.outputs))
            names.push_back(pair.name);
        EXPECT_EQ(names, c.expected) << c.what;
    }
}

TEST(MidiPorts, PairKeepsFullPortNames)
{
    const auto pairs = PairMidiPorts(2, "JACK", {"tx81z-sim-01:out"}, {"tx81z-sim:in"});
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(pairs[0].api, 2);
    EXPECT_EQ(pairs[0].input, "tx81z-sim-01:out");
    EXPECT_EQ(pairs[0].output, "tx81z-sim:in");
}

// What reached the interface's side, in order.
struct Recorder : MidiInput {
    void receive(std::uint8_t byte, std::chrono::steady_clock::time_point) override { bytes.push_back(byte); }
    Bytes bytes;
};

Bytes SysEx(std::size_t length)
{
    Bytes message(length, 0x11);
    message.front() = 0xF0;
    message.back() = 0xF7;
    return message;
}

TEST(MidiPortBridge, LongMessagesGoOutInPartsOfAtMostMaxPart)
{
    for (std::size_t length : {std::size_t{5}, MidiPortBridge::MAX_PART, MidiPortBridge::MAX_PART + 1, std::size_t{20000}}) {
        std::vector<Bytes> parts;
        MidiPortBridge bridge([&](std::span<const std::uint8_t> part) {
            parts.emplace_back(part.begin(), part.end());
            return true;
        });
        const Bytes message = SysEx(length);
        bridge.send(message);
        Bytes joined;
        for (const Bytes& part : parts) {
            EXPECT_LE(part.size(), MidiPortBridge::MAX_PART);
            joined.insert(joined.end(), part.begin(), part.end());
        }
        EXPECT_EQ(joined, message) << length;
        EXPECT_EQ(parts.size(), (length + MidiPortBridge::MAX_PART - 1) / MidiPortBridge::MAX_PART);
    }
}

TEST(MidiPortBridge, PartRefusedDropsTheRest)
{
    int calls = 0;
    MidiPortBridge bridge([&](std::span<const std::uint8_t>) { return ++calls > 1; });
    bridge.send(SysEx(3 * MidiPortBridge::MAX_PART));
    EXPECT_EQ(calls, 1);
}

TEST(MidiPortBridge, PiecesReachTheInterfaceAsOneStream)
{
    Recorder mpu;
    MidiPortBridge bridge([](std::span<const std::uint8_t>) { return true; });
    bridge.deliver(Bytes{0xF8});   // nothing connected: lost
    bridge.connect(&mpu);
    const Bytes pieces[] = {{0xF0, 0x43}, {0x00, 0xF8, 0x03}, {}, {0x7F, 0xF7, 0x90, 0x40}};
    for (const Bytes& piece : pieces)
        bridge.deliver(piece);
    EXPECT_EQ(mpu.bytes, (Bytes{0xF0, 0x43, 0x00, 0xF8, 0x03, 0x7F, 0xF7, 0x90, 0x40}));
}

struct RequestCase {
    Bytes message;
    int dumps;
    int answerWireMilliseconds;   // the answer's time on the wire, whole milliseconds
};

const RequestCase REQUEST_CASES[] = {
    {{0xF0, 0x43, 0x20, 0x03, 0xF7}, 1, 0},                                                        // voice
    {{0xF0, 0x43, 0x2F, 0x04, 0xF7}, 1, 1313},                                                     // bank, device 16
    {{0xF0, 0x43, 0x20, 0x7E, 'L', 'M', ' ', ' ', '8', '9', '7', '6', 'A', 'E', 0xF7}, 2, 0},       // additional voice data
    {{0xF0, 0x43, 0x20, 0x7E, 'L', 'M', ' ', ' ', '8', '9', '7', '6', 'P', 'M', 0xF7}, 1, 784},     // performances
    {{0xF0, 0x43, 0x10, 0x12, 0x27, 0x1F, 0xF7}, 0, 0},                                            // parameter change
    {{0xF0, 0x43, 0x00, 0x03, 0x00}, 0, 0},                                                        // a dump
    {{0xF0, 0x41, 0x20, 0x03, 0xF7}, 0, 0},                                                        // another maker
};

TEST(MidiPortBridge, CountsTheDumpsARequestBringsAndWaitsAsLongAsTheyTake)
{
    for (const RequestCase& c : REQUEST_CASES) {
        EXPECT_EQ(MidiPortBridge::DumpsAnswering(c.message), c.dumps) << int(c.message[2]) << " " << c.message.size();
        const auto hold = MidiPortBridge::AnswerHold(c.message) - MidiPortBridge::ANSWER_HOLD;
        EXPECT_EQ(std::chrono::duration_cast<std::chrono::milliseconds>(hold).count(), c.answerWireMilliseconds)
            << int(c.message[2]) << " " << c.message.size();
    }
}

// A port that answers a request from its own thread a little later, as a real one does.
TEST(MidiPortBridge, RequestWaitsUntilTheAnswerStarts)
{
    Recorder mpu;
    std::thread far;
    MidiPortBridge* self = nullptr;
    MidiPortBridge bridge([&](std::span<const std::uint8_t>) {
        far = std::thread([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds{50});
            self->deliver(Bytes{0xF0, 0x43, 0x00});
        });
        return true;
    });
    self = &bridge;
    bridge.connect(&mpu);
    bridge.send(Bytes{0xF0, 0x43, 0x20, 0x03, 0xF7});
    EXPECT_EQ(mpu.bytes, (Bytes{0xF0, 0x43, 0x00}));
    far.join();
}

// The additional voice data's request brings two dumps; asked again before the second came, it is dropped.
TEST(MidiPortBridge, DumpOfAnEarlierRequestIsDropped)
{
    Recorder mpu;
    MidiPortBridge* self = nullptr;
    int requests = 0;
    MidiPortBridge bridge([&](std::span<const std::uint8_t>) {
        if (++requests == 1)
            self->deliver(Bytes{0xF0, 0x01, 0xF7});        // first dump of the first request
        else
            self->deliver(Bytes{0xF0, 0x02, 0xFE, 0xF7,    // its second dump, late
                                0xF0, 0x03, 0xF7});        // the second request's answer
        return true;
    });
    self = &bridge;
    bridge.connect(&mpu);
    bridge.send(Bytes{0xF0, 0x43, 0x20, 0x7E, 'L', 'M', ' ', ' ', '8', '9', '7', '6', 'A', 'E', 0xF7});
    bridge.send(Bytes{0xF0, 0x43, 0x20, 0x03, 0xF7});
    EXPECT_EQ(mpu.bytes, (Bytes{0xF0, 0x01, 0xF7, 0xFE, 0xF0, 0x03, 0xF7}));
}

} // namespace
