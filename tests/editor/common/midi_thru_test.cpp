// Tests of MIDI thru: which messages of a controller keyboard go on and on which channel, and their way from a port's thread to the wire while editors run.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "midi_keyboard_port.h"
#include "midi_thru.h"
#include "link_status.h"
#include "voice_fixture.h"

namespace {

using Bytes = std::vector<unsigned char>;

std::string Hex(const unsigned char* bytes, int count)
{
    std::string text;
    for (int k = 0; k < count; ++k) {
        char two[4];
        std::snprintf(two, sizeof two, "%02X", bytes[k]);
        text += (k ? " " : "") + std::string(two);
    }
    return text;
}

struct ThruCase {
    const char* what;
    Bytes in;
    const char* out;   // on channel 3; "" when not passed on
};

const ThruCase THRU_CASES[] = {
    {"note on", {0x90, 0x3C, 0x64}, "93 3C 64"},
    {"note on from channel 16", {0x9F, 0x40, 0x01}, "93 40 01"},
    {"note off", {0x85, 0x3C, 0x40}, "83 3C 40"},
    {"modulation wheel", {0xB0, 0x01, 0x7F}, "B3 01 7F"},
    {"sustain pedal", {0xB2, 0x40, 0x00}, "B3 40 00"},
    {"channel pressure", {0xD0, 0x33}, "D3 33"},
    {"pitch bend", {0xE1, 0x00, 0x60}, "E3 00 60"},
    {"program change", {0xC0, 0x05}, ""},
    {"polyphonic pressure", {0xA0, 0x3C, 0x20}, ""},
    {"System Exclusive", {0xF0, 0x43, 0xF7}, ""},
    {"cut short", {0x90, 0x3C}, ""},
    {"a status where data belongs", {0x90, 0x3C, 0x90}, ""},
    {"no status", {0x3C, 0x40}, ""},
};

TEST(ThruMessage, NotesControllersPressureAndBendGoOnOnTheLinksChannel)
{
    for (const ThruCase& c : THRU_CASES) {
        unsigned char out[3] = {};
        const int count = ThruMessage(c.in.data(), static_cast<int>(c.in.size()), 3, out);
        EXPECT_EQ(Hex(out, count), c.out) << c.what;
    }
}

class ThruTest : public VoiceTest {
protected:
    void SetUp() override
    {
        VoiceTest::SetUp();
        TheMidiKeyboardInput().clear();
    }

    // What a keyboard on a port sends, from the port's own thread.
    static void fromThePort(const std::vector<Bytes>& messages)
    {
        std::thread port([messages] {
            for (const Bytes& message : messages)
                TheMidiKeyboardInput().receive(message);
        });
        port.join();
    }
};

TEST_F(ThruTest, TheKeyboardsMessagesReachTheInstrumentOnItsDeviceNumberInOrder)
{
    WriteProfileString("Wexo", "MIDIchanel", "4");
    TheMachine().simulator().setDevice(3);
    std::vector<std::string> sent;
    then([] {
        forgetWire();
        fromThePort({{0x90, 0x40, 0x64}, {0xC0, 0x05}, {0xB0, 0x01, 0x40}, {0xE0, 0x00, 0x50}, {0xD0, 0x30},
                     {0x80, 0x40, 0x40}});
    });
    then([&] { sent = wire(); });
    runProgram();
    EXPECT_EQ(sent, (std::vector<std::string>{"93 40 64", "B3 01 40", "E3 00 50", "D3 30", "83 40 40"}));
}

// While an editor runs its own loop the notes still go through, between the editor's own messages.
TEST_F(ThruTest, NotesGoThroughWhileAnEditorIsOpen)
{
    openVoiceEditor();
    std::vector<std::string> sent;
    then([] {
        forgetWire();
        fromThePort({{0x90, 0x3C, 0x50}});
    });
    then([] { UserScroll(item(108), SB_LINEUP, 0); });   // OP1's attack rate
    then([] {
        UserScroll(item(108), SB_ENDSCROLL, 0);
        fromThePort({{0x80, 0x3C, 0x40}});
    });
    then([&] { sent = wire(); });
    runProgram();
    ASSERT_GE(sent.size(), 3u);
    EXPECT_EQ(sent.front(), "90 3C 50");
    EXPECT_EQ(sent.back(), "80 3C 40");
    EXPECT_EQ(sent[1].substr(0, 14), "F0 43 10 12 27") << "the slider's change between the two notes";
}

TEST_F(ThruTest, AnInterfaceThatTakesNothingIsSaidOnceInTheStatus)
{
    std::string status;
    std::vector<std::string> boxes;
    then([] {
        TheMachine().setInterfacePresent(false);
        fromThePort({{0x90, 0x3C, 0x50}, {0x80, 0x3C, 0x40}});
    });
    then([&] {
        char line[128] = "";
        GetDlgItemText(active(), ID_STATUS_RESULT, line, sizeof line);
        status = line;
        for (const RecordedBox& box : TheHeadlessBackend().boxes())
            boxes.push_back(box.text);
        TheMachine().setInterfacePresent(true);
    });
    runProgram();
    EXPECT_EQ(status, "The MIDI keyboard's notes do not reach the TX81Z: the MPU-401 does not take them");
    EXPECT_TRUE(boxes.empty()) << "no box for every note";
}

} // namespace
