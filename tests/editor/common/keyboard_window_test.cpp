// Tests of the on-screen keyboard: its keys under the mouse and the computer keys, channel, velocity, octave shift, sustain, and the notes ended when it or an editor closes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialog_keys.h"
#include "keyboard_layout.h"
#include "keyboard_window.h"
#include "voice_fixture.h"

namespace {

constexpr int ID_OCTAVE_DOWN = 601, ID_OCTAVE_UP = 602, ID_RANGE = 603, ID_VELOCITY = 604, ID_SUSTAIN = 606;
constexpr int MIDDLE_C_KEY = 24;   // of the lowest C1: C1, C2, then middle C

class KeyboardTest : public VoiceTest {
protected:
    static void openFromMainWindow() { then([] { UserMenu(active(), CMD_KEYBOARD); }); }
    static HWND keyboard() { return KeyboardWindow(); }

    // The middle of key k (0 = the lowest) as the window draws it.
    static POINT centreOf(int k)
    {
        const RECT box = KeyBox(k);
        return POINT{(box.left + box.right) / 2, box.top + (IsBlackKey(k) ? BLACK_KEY_HEIGHT : WHITE_KEY_HEIGHT) - 10};
    }
    static void mouse(UINT message, int k)
    {
        const POINT at = centreOf(k);
        UserMouse(keyboard(), message, at.x, at.y);
    }
    static void computerKey(char key, KeyMotion motion) { UserDialogKey(keyboard(), key, 0, motion, false); }
    static std::string rangeShown()
    {
        char text[32];
        GetDlgItemText(keyboard(), ID_RANGE, text, sizeof text);
        return text;
    }
};

TEST_F(KeyboardTest, AClickPlaysItsKeyOnTheDeviceNumbersChannelUntilTheButtonGoesUp)
{
    struct Case {
        int device;
        int key;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {0, MIDDLE_C_KEY, {"90 3C 64", "80 3C 40"}},
        {5, MIDDLE_C_KEY + 1, {"95 3D 64", "85 3D 40"}},   // a black key: C#
        {15, 0, {"9F 24 64", "8F 24 40"}},                  // the lowest, C1
        {0, KEYBOARD_KEYS - 1, {"90 60 64", "80 60 40"}},   // the top, C6
    };
    for (const Case& test : cases) {
        SetUp();
        WriteProfileString("Wexo", "MIDIchanel", std::to_string(test.device + 1).c_str());
        TheMachine().simulator().setDevice(test.device);
        openFromMainWindow();
        std::vector<std::string> down, up;
        then([&] {
            ASSERT_NE(keyboard(), 0);
            forgetWire();
            mouse(WM_LBUTTONDOWN, test.key);
        });
        then([&] {
            down = wire();
            mouse(WM_LBUTTONUP, test.key);
        });
        then([&] { up = wire(); });
        runProgram();
        EXPECT_EQ(down, std::vector<std::string>{test.expected[0]}) << "device " << test.device << " key " << test.key;
        EXPECT_EQ(up, std::vector<std::string>{test.expected[1]}) << "device " << test.device << " key " << test.key;
        TearDown();
    }
}

TEST_F(KeyboardTest, ADragGoesFromKeyToKeyAndAClickBesideTheKeysPlaysNothing)
{
    openFromMainWindow();
    std::vector<std::string> sent;
    then([] {
        forgetWire();
        UserMouse(keyboard(), WM_LBUTTONDOWN, KEYS_LEFT - 4, KEYS_TOP + 4);   // beside the keys
        UserMouse(keyboard(), WM_LBUTTONUP, KEYS_LEFT - 4, KEYS_TOP + 4);
    });
    then([] { mouse(WM_LBUTTONDOWN, MIDDLE_C_KEY); });
    then([] { mouse(WM_MOUSEMOVE, MIDDLE_C_KEY); });       // still on C: nothing new
    then([] { mouse(WM_MOUSEMOVE, MIDDLE_C_KEY + 2); });   // onto D
    then([] { UserMouse(keyboard(), WM_MOUSEMOVE, KEYS_RIGHT + 20, KEYS_TOP + 4); });   // off the keys: D goes on
    then([] { mouse(WM_LBUTTONUP, MIDDLE_C_KEY + 2); });
    then([&] { sent = wire(); });
    runProgram();
    EXPECT_EQ(sent, (std::vector<std::string>{"90 3C 64", "80 3C 40", "90 3E 64", "80 3E 40"}));
}

TEST_F(KeyboardTest, VelocityAndOctaveShiftChangeTheNotePlayed)
{
    openFromMainWindow();
    std::vector<std::string> sent;
    std::vector<std::string> ranges;
    then([&] {
        ranges.push_back(rangeShown());
        UserScroll(GetDlgItem(keyboard(), ID_VELOCITY), SB_THUMBPOSITION, 126);   // position 126: velocity 127
    });
    then([] { UserScroll(GetDlgItem(keyboard(), ID_VELOCITY), SB_ENDSCROLL, 0); });
    then([] { UserClick(GetDlgItem(keyboard(), ID_OCTAVE_UP)); });
    then([&] {
        ranges.push_back(rangeShown());
        forgetWire();
        mouse(WM_LBUTTONDOWN, MIDDLE_C_KEY);
        mouse(WM_LBUTTONUP, MIDDLE_C_KEY);
    });
    then([] {
        for (int k = 0; k < 4; ++k)
            UserClick(GetDlgItem(keyboard(), ID_OCTAVE_DOWN));
    });
    then([&] {
        ranges.push_back(rangeShown());
        mouse(WM_LBUTTONDOWN, 0);
        mouse(WM_LBUTTONUP, 0);
    });
    then([&] { sent = wire(); });
    runProgram();
    EXPECT_EQ(sent, (std::vector<std::string>{"90 48 7F", "80 48 40", "90 00 7F", "80 00 40"}));
    EXPECT_EQ(ranges, (std::vector<std::string>{"C1 - C6", "C2 - C7", "C-2 - C3"}))
        << "three octaves down from C2 stop at the lowest MIDI note";
}

TEST_F(KeyboardTest, TheComputerKeysPlayTwoRowsOnceEachWhileHeld)
{
    openFromMainWindow();
    std::vector<std::string> sent;
    then([] {
        forgetWire();
        computerKey('Z', KeyMotion::Press);
        computerKey('Z', KeyMotion::Repeat);
    });
    then([] { computerKey('S', KeyMotion::Press); });
    then([] { computerKey('Q', KeyMotion::Press); });
    then([] { computerKey('P', KeyMotion::Press); });
    then([] {
        computerKey('Z', KeyMotion::Release);
        computerKey('S', KeyMotion::Release);
        computerKey('Q', KeyMotion::Release);
        computerKey('P', KeyMotion::Release);
    });
    then([&] { sent = wire(); });
    runProgram();
    EXPECT_EQ(sent, (std::vector<std::string>{"90 3C 64", "90 3D 64", "90 48 64", "90 58 64", "80 3C 40", "80 3D 40",
                                              "80 48 40", "80 58 40"}))
        << "Z, S: C3 and C#3; Q: C4; P: the E above C5";
}

TEST_F(KeyboardTest, SustainKeepsKeysLetGoSoundingUntilItIsSwitchedOff)
{
    openFromMainWindow();
    std::vector<std::string> whileSustained, afterwards;
    then([] { UserClick(GetDlgItem(keyboard(), ID_SUSTAIN)); });
    then([] {
        forgetWire();
        mouse(WM_LBUTTONDOWN, MIDDLE_C_KEY);
        mouse(WM_LBUTTONUP, MIDDLE_C_KEY);
        computerKey('C', KeyMotion::Press);   // E, held on
    });
    then([&] {
        whileSustained = wire();
        UserClick(GetDlgItem(keyboard(), ID_SUSTAIN));
    });
    then([&] {
        afterwards = wire();
        computerKey('C', KeyMotion::Release);
    });
    then([&] {
        const std::vector<std::string> release = wire();
        afterwards.insert(afterwards.end(), release.begin(), release.end());
    });
    runProgram();
    EXPECT_EQ(whileSustained, (std::vector<std::string>{"90 3C 64", "90 40 64"}));
    EXPECT_EQ(afterwards, (std::vector<std::string>{"80 3C 40", "80 40 40"})) << "the held E ends when its key goes up";
}

TEST_F(KeyboardTest, ClosingTheWindowEndsWhatItHolds)
{
    openFromMainWindow();
    std::vector<std::string> sent;
    bool closed = false;
    then([] { UserClick(GetDlgItem(keyboard(), ID_SUSTAIN)); });
    then([] {
        mouse(WM_LBUTTONDOWN, MIDDLE_C_KEY);
        mouse(WM_LBUTTONUP, MIDDLE_C_KEY);
        computerKey('X', KeyMotion::Press);
    });
    then([] {
        forgetWire();
        UserClose(keyboard());
    });
    then([&] {
        sent = wire();
        closed = keyboard() == 0;
    });
    runProgram();
    EXPECT_TRUE(closed);
    EXPECT_EQ(sent, (std::vector<std::string>{"80 3C 40", "80 3E 40"}));
}

// Opened from an editor it stays when the editor closes, and the notes it held end with the editor.
TEST_F(KeyboardTest, AnEditorClosingEndsTheKeyboardsNotesButNotTheWindow)
{
    openVoiceEditor();
    std::vector<std::string> sent;
    bool stillOpen = false;
    HWND editor = 0;
    then([&] {
        editor = active();
        UserMenu(active(), CMD_KEYBOARD);
    });
    then([&] {
        ASSERT_NE(keyboard(), 0);
        EXPECT_EQ(active(), editor) << "the editor stays the active dialog";
        EXPECT_TRUE(IsWindowEnabled(editor));
        mouse(WM_LBUTTONDOWN, MIDDLE_C_KEY);
    });
    then([] {
        forgetWire();
        UserKey(active(), VK_ESCAPE);   // the editor closes, the mouse still down
    });
    then([&] {
        sent = wire();
        stillOpen = keyboard() != 0;
        mouse(WM_LBUTTONUP, MIDDLE_C_KEY);
    });
    then([&] {
        const std::vector<std::string> more = wire();
        sent.insert(sent.end(), more.begin(), more.end());
    });
    runProgram();
    EXPECT_TRUE(stillOpen);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front(), "80 3C 40");
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "80 3C 40"), 1) << "the button going up later ends nothing more";
}

TEST_F(KeyboardTest, EveryEditorsEditMenuAndTheMainMenuOpenIt)
{
    struct Case {
        const char* editor;
        int openCommand;   // of the main menu
    };
    const std::vector<Case> cases = {{"VOICE1", 130}, {"PERF1", 131}, {"EFFECTS", 134}, {"SYSSETUP", 139}};
    for (const Case& test : cases) {
        SetUp();
        bool opened = false;
        then([&] { UserMenu(active(), static_cast<UINT>(test.openCommand)); });
        then([&] { EXPECT_TRUE(UserMenu(active(), CMD_KEYBOARD)) << test.editor; });
        then([&] { opened = keyboard() != 0; });
        runProgram();
        EXPECT_TRUE(opened) << test.editor;
        TearDown();
    }
}

TEST_F(KeyboardTest, KeysUnderAPointBlackOverWhite)
{
    // Just below the black keys' ends a point on the line between C and D is C or D, never C#.
    const RECT cSharp = KeyBox(1);
    EXPECT_EQ(KeyAt((cSharp.left + cSharp.right) / 2, cSharp.top + 2), 1);
    EXPECT_EQ(KeyAt(cSharp.left + 1, cSharp.bottom + 2), 0);
    EXPECT_EQ(KeyAt(cSharp.right + 1, cSharp.bottom + 2), 2);
    EXPECT_EQ(KeyAt(KEYS_RIGHT - 1, KEYS_TOP + 2), KEYBOARD_KEYS - 1);
    EXPECT_FALSE(KeyAt(KEYS_RIGHT, KEYS_TOP + 2).has_value());
    EXPECT_FALSE(KeyAt(KEYS_LEFT + 2, KEYS_BOTTOM).has_value());
    for (int k = 0; k < KEYBOARD_KEYS; ++k) {
        const POINT at{(KeyBox(k).left + KeyBox(k).right) / 2, KeyBox(k).top + 4};
        EXPECT_EQ(KeyAt(at.x, at.y), k) << "the top middle of key " << k;
    }
}

} // namespace
