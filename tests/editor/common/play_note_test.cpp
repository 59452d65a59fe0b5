// Tests of Play: middle C on the device number's channel, held with the space bar, a second from the menu, failures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "answer_hints.h"
#include "dialog_keys.h"
#include "edit_session.h"
#include "voice_fixture.h"

namespace {

void Space(KeyMotion motion) { UserDialogKey(GetActiveWindow(), VK_SPACE, 0, motion, FocusTakesTyping()); }

class PlayTest : public VoiceTest {};

TEST_F(PlayTest, TheSpaceBarHoldsMiddleCOnTheDeviceNumbersChannel)
{
    struct Case {
        int device;   // the configured MIDI channel - 1
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {0, {"90 3C 64", "80 3C 40"}},
        {5, {"95 3C 64", "85 3C 40"}},
    };
    for (const Case& test : cases) {
        SetUp();
        WriteProfileString("Wexo", "MIDIchanel", std::to_string(test.device + 1).c_str());
        TheMachine().simulator().setDevice(test.device);
        openVoiceEditor();
        std::vector<std::string> held, released;
        then([] {
            forgetWire();
            Space(KeyMotion::Press);
            Space(KeyMotion::Repeat);
        });
        then([&] {
            held = wire();
            Space(KeyMotion::Release);
        });
        then([&] { released = wire(); });
        runProgram();
        ASSERT_EQ(held.size(), 1u) << "device " << test.device;
        ASSERT_EQ(released.size(), 1u) << "device " << test.device;
        EXPECT_EQ(held[0], test.expected[0]);
        EXPECT_EQ(released[0], test.expected[1]);
        TearDown();
    }
}

TEST_F(PlayTest, TheMenusPlayIsOneNoteOnAndOff)
{
    openVoiceEditor();
    std::vector<std::string> sent;
    then([] {
        forgetWire();
        UserMenu(active(), CMD_PLAY);
    });
    then([&] { sent = wire(); });
    runProgram();
    EXPECT_EQ(sent, (std::vector<std::string>{"90 3C 64", "80 3C 40"}));
}

TEST_F(PlayTest, ANoteStillHeldEndsWhenTheEditorCloses)
{
    openVoiceEditor();
    std::vector<std::string> afterClose;
    then([] { Space(KeyMotion::Press); });
    then([] {
        forgetWire();
        UserKey(active(), VK_ESCAPE);
    });
    then([&] { afterClose = wire(); });
    runProgram();
    ASSERT_FALSE(afterClose.empty());
    EXPECT_EQ(afterClose.front(), "80 3C 40");
}

TEST_F(PlayTest, WithoutAnInterfaceTheNoteFailsOnceAndNeedsNoEnd)
{
    openVoiceEditor();
    std::vector<std::string> boxes;
    then([] {
        TheHeadlessBackend().clearBoxes();
        TheMachine().setInterfacePresent(false);
        Space(KeyMotion::Press);
    });
    then([] { Space(KeyMotion::Release); });
    then([&] {
        for (const RecordedBox& box : TheHeadlessBackend().boxes())
            boxes.push_back(box.text);
        TheMachine().setInterfacePresent(true);
    });
    runProgram();
    EXPECT_EQ(boxes, std::vector<std::string>{std::string("Cannot send the note") + NO_INTERFACE_HINT});
}

} // namespace
