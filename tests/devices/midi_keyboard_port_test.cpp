// Tests of the keyboard port's input: the channel messages kept, the rest let go, the oldest dropped when full, a port's thread beside the program's.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "midi_keyboard_port.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

std::string Hex(std::span<const std::uint8_t> bytes)
{
    std::string text;
    for (const std::uint8_t byte : bytes) {
        char two[4];
        std::snprintf(two, sizeof two, "%02X", byte);
        text += (text.empty() ? "" : " ") + std::string(two);
    }
    return text;
}

std::vector<std::string> TakeAll(MidiKeyboardInput& input)
{
    std::vector<std::string> taken;
    input.takeAll([&](std::span<const std::uint8_t> message) { taken.push_back(Hex(message)); });
    return taken;
}

struct KeptCase {
    const char* what;
    Bytes message;
    const char* kept;   // as hex; "" when let go
};

const KeptCase KEPT_CASES[] = {
    {"note on", {0x92, 0x3C, 0x64}, "92 3C 64"},
    {"note off", {0x80, 0x3C, 0x40}, "80 3C 40"},
    {"polyphonic pressure", {0xA0, 0x3C, 0x10}, "A0 3C 10"},
    {"controller", {0xB3, 0x01, 0x7F}, "B3 01 7F"},
    {"program change", {0xC0, 0x05}, "C0 05"},
    {"channel pressure", {0xD1, 0x40}, "D1 40"},
    {"pitch bend", {0xE0, 0x00, 0x40}, "E0 00 40"},
    {"cut short", {0x90, 0x3C}, ""},
    {"no status", {0x3C, 0x40}, ""},
    {"System Exclusive", {0xF0, 0x43, 0x10, 0xF7}, ""},
    {"clock", {0xF8}, ""},
    {"active sensing", {0xFE}, ""},
    {"empty", {}, ""},
};

TEST(MidiKeyboardInput, KeepsChannelMessagesAndLetsGoTheRest)
{
    for (const KeptCase& c : KEPT_CASES) {
        MidiKeyboardInput input;
        input.receive(c.message);
        const std::vector<std::string> taken = TakeAll(input);
        if (*c.kept)
            EXPECT_EQ(taken, std::vector<std::string>{c.kept}) << c.what;
        else
            EXPECT_TRUE(taken.empty()) << c.what;
    }
}

TEST(MidiKeyboardInput, BytesAfterTheMessageAreNotPartOfIt)
{
    MidiKeyboardInput input;
    input.receive(Bytes{0xD0, 0x40, 0x41});
    EXPECT_EQ(TakeAll(input), std::vector<std::string>{"D0 40"});
}

TEST(MidiKeyboardInput, AFullQueueDropsTheOldestAndTakingEmptiesIt)
{
    MidiKeyboardInput input;
    for (std::size_t k = 0; k < MidiKeyboardInput::CAPACITY + 2; ++k)
        input.receive(Bytes{0x90, static_cast<std::uint8_t>(k % 128), 0x40});
    const std::vector<std::string> taken = TakeAll(input);
    ASSERT_EQ(taken.size(), MidiKeyboardInput::CAPACITY);
    EXPECT_EQ(taken.front(), "90 02 40");
    EXPECT_FALSE(input.takeAll([](std::span<const std::uint8_t>) {}));
}

// A port's thread puts in while the program's takes out: every message comes once, in order, and each wakes.
TEST(MidiKeyboardInput, MessagesFromAnotherThreadArriveInOrderAndWake)
{
    MidiKeyboardInput input;
    std::atomic<int> wakes = 0;
    input.setWaker([&] { ++wakes; });
    constexpr int COUNT = 500;
    std::thread port([&] {
        for (int k = 0; k < COUNT; ++k)
            input.receive(Bytes{0xB0, static_cast<std::uint8_t>(k / 128), static_cast<std::uint8_t>(k % 128)});
    });
    std::vector<int> values;
    while (static_cast<int>(values.size()) < COUNT) {
        input.takeAll([&](std::span<const std::uint8_t> message) { values.push_back(message[1] * 128 + message[2]); });
        std::this_thread::yield();
    }
    port.join();
    ASSERT_EQ(values.size(), static_cast<std::size_t>(COUNT));
    for (int k = 0; k < COUNT; ++k)
        ASSERT_EQ(values[static_cast<std::size_t>(k)], k);
    EXPECT_EQ(wakes.load(), COUNT);
}

TEST(MidiKeyboardPort, NoPortOfThatNameListensToNone)
{
    EXPECT_FALSE(OpenMidiKeyboard("ALSA: No Such Keyboard"));
    EXPECT_EQ(OpenedMidiKeyboard(), "");
    EXPECT_TRUE(OpenMidiKeyboard(""));
}

} // namespace
