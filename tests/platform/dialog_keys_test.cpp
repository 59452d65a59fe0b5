// Tests of dialog keys: which presses and releases become the dialog's commands, typing, held keys, stale tables.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dialog_keys.h"
#include "headless_backend.h"
#include "resources.h"
#include "user.h"
#include "window_manager.h"

namespace {

constexpr const char* SCRIPT = R"rc(
KEYS DIALOG 0, 0, 120, 60
BEGIN
    EDITTEXT 101, 5, 5, 60, 12
    PUSHBUTTON "Go", 102, 5, 30, 30, 14
END
)rc";

constexpr WORD UNDO = 640, REDO = 641, COMPARE = 642, NOTE_ON = 644, NOTE_OFF = 645;
constexpr ACCEL KEYS[] = {
    {FVIRTKEY | FCONTROL, 'Z', UNDO},
    {FVIRTKEY | FCONTROL, 'Y', REDO},
    {FVIRTKEY | FCONTROL | FSHIFT, 'Z', REDO},
    {FVIRTKEY | FNOTINTEXT, 'C', COMPARE},
    {FVIRTKEY | FNOTINTEXT, VK_SPACE, NOTE_ON},
    {FVIRTKEY | FNOTINTEXT | FRELEASE, VK_SPACE, NOTE_OFF},
};

struct KeyEvent {
    WORD key;
    BYTE modifiers;
    KeyMotion motion;
};
constexpr KeyEvent Press(WORD key, BYTE modifiers = 0) { return {key, modifiers, KeyMotion::Press}; }
constexpr KeyEvent Repeat(WORD key) { return {key, 0, KeyMotion::Repeat}; }
constexpr KeyEvent Release(WORD key, BYTE modifiers = 0) { return {key, modifiers, KeyMotion::Release}; }

std::vector<WORD> commands;   // WM_COMMAND ids that came from keys, in order

BOOL KeysProc(HWND, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_COMMAND)
        return message == WM_INITDIALOG;
    if (HIWORD(lParam) == 1)
        commands.push_back(static_cast<WORD>(wParam));
    return TRUE;
}

class DialogKeysTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WindowManager::instance().reset();
        TheHeadlessBackend().clearInput();
        commands.clear();
        store_.load(SCRIPT, nullptr);
        ASSERT_TRUE(store_.errors().empty()) << store_.errors().front();
        UseResources(&store_);
    }

    void TearDown() override
    {
        UseResources(nullptr);
        TheHeadlessBackend().clearInput();
        WindowManager::instance().reset();
    }

    // Runs the dialog with procedure, does body in it, lets the dialog take what was posted, then ends it.
    static void InDialog(DialogProc procedure, const std::function<void(HWND)>& body)
    {
        TheHeadlessBackend().queueInput([body] { body(GetActiveWindow()); });
        TheHeadlessBackend().queueInput([] { EndDialog(GetActiveWindow(), 0); });
        DialogBox(0, "KEYS", 0, procedure);
    }

    ResourceStore store_;
};

struct KeysCase {
    const char* what;
    std::vector<KeyEvent> events;
    bool typing;
    std::vector<bool> taken;      // what UserDialogKey said of each event
    std::vector<WORD> expected;   // the commands the dialog got
};

TEST_F(DialogKeysTest, KeysGiveTheirCommandsAsTheTableSays)
{
    const std::vector<KeysCase> cases = {
        {"Ctrl+Z", {Press('Z', FCONTROL)}, false, {true}, {UNDO}},
        {"Z alone is not Ctrl+Z", {Press('Z')}, false, {false}, {}},
        {"Ctrl+Y and Ctrl+Shift+Z", {Press('Y', FCONTROL), Press('Z', FCONTROL | FSHIFT)}, false, {true, true},
         {REDO, REDO}},
        {"Ctrl+Z while typing", {Press('Z', FCONTROL)}, true, {true}, {UNDO}},
        {"C", {Press('C')}, false, {true}, {COMPARE}},
        {"C while typing stays the edit box's", {Press('C')}, true, {false}, {}},
        {"Ctrl+Z held repeats", {Press('Z', FCONTROL), {'Z', FCONTROL, KeyMotion::Repeat}}, false, {true, true},
         {UNDO, UNDO}},
        {"space held: one press, one release", {Press(VK_SPACE), Repeat(VK_SPACE), Repeat(VK_SPACE), Release(VK_SPACE)},
         false, {true, true, true, true}, {NOTE_ON, NOTE_OFF}},
        {"space released with Shift held", {Press(VK_SPACE), Release(VK_SPACE, FSHIFT)}, false, {true, true},
         {NOTE_ON, NOTE_OFF}},
        {"a release without its press", {Release(VK_SPACE)}, false, {false}, {}},
        {"space while typing", {Press(VK_SPACE), Release(VK_SPACE)}, true, {false, false}, {}},
        {"pressed again, the release missed", {Press(VK_SPACE), Press(VK_SPACE), Release(VK_SPACE)}, false,
         {true, true, true}, {NOTE_ON, NOTE_OFF, NOTE_ON, NOTE_OFF}},
    };
    for (const KeysCase& test : cases) {
        commands.clear();
        std::vector<bool> taken;
        InDialog(KeysProc, [&](HWND dialog) {
            SetDialogKeys(dialog, KEYS, static_cast<int>(std::size(KEYS)));
            for (const KeyEvent& event : test.events)
                taken.push_back(UserDialogKey(dialog, event.key, event.modifiers, event.motion, test.typing));
        });
        EXPECT_EQ(taken, test.taken) << test.what;
        EXPECT_EQ(commands, test.expected) << test.what;
    }
}

TEST_F(DialogKeysTest, TheTableGoesWithItsDialogOrWhenTakenAway)
{
    HWND ended = 0;
    InDialog(KeysProc, [&](HWND dialog) {
        ended = dialog;
        SetDialogKeys(dialog, KEYS, static_cast<int>(std::size(KEYS)));
    });
    const bool takenAfterTheEnd = UserDialogKey(ended, 'Z', FCONTROL, KeyMotion::Press, false);
    bool takenWithout = true;
    bool takenWhenDisabled = true;
    InDialog(KeysProc, [&](HWND dialog) {
        SetDialogKeys(dialog, KEYS, static_cast<int>(std::size(KEYS)));
        EnableWindow(dialog, FALSE);
        takenWhenDisabled = UserDialogKey(dialog, 'Z', FCONTROL, KeyMotion::Press, false);
        EnableWindow(dialog, TRUE);
        SetDialogKeys(dialog, nullptr, 0);
        takenWithout = UserDialogKey(dialog, 'C', 0, KeyMotion::Press, false);
    });
    EXPECT_FALSE(takenAfterTheEnd);
    EXPECT_FALSE(takenWhenDisabled);
    EXPECT_FALSE(takenWithout);
    EXPECT_TRUE(commands.empty());
}

// A main window takes keys for its menu's commands as a dialog does; a
// control takes none.
TEST_F(DialogKeysTest, ATopLevelWindowTakesKeysAndAControlNone)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = [](HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        return DefWindowProc(hWnd, message, wParam, lParam);
    };
    wc.lpszClassName = "KeysWindow";
    RegisterClass(&wc);
    const HWND window = CreateWindow("KeysWindow", "", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, 0, 0, 0, nullptr);
    const HWND control = CreateWindow("button", "", WS_CHILD, 0, 0, 20, 10, window, static_cast<HMENU>(7), 0, nullptr);
    SetDialogKeys(window, KEYS, static_cast<int>(std::size(KEYS)));
    SetDialogKeys(control, KEYS, static_cast<int>(std::size(KEYS)));
    EXPECT_TRUE(UserDialogKey(window, 'Z', FCONTROL, KeyMotion::Press, false));
    EXPECT_FALSE(UserDialogKey(window, 'Q', FCONTROL, KeyMotion::Press, false)) << "not in its table";
    EXPECT_FALSE(UserDialogKey(control, 'Z', FCONTROL, KeyMotion::Press, false));
    EnableWindow(window, FALSE);   // a dialog in front of it
    EXPECT_FALSE(UserDialogKey(window, 'Z', FCONTROL, KeyMotion::Press, false));
}

TEST_F(DialogKeysTest, TypingIsAnEditBoxWithTheFocus)
{
    std::vector<bool> typing;
    InDialog(KeysProc, [&](HWND dialog) {
        SetFocus(GetDlgItem(dialog, 101));
        typing.push_back(FocusTakesTyping());
        SetFocus(GetDlgItem(dialog, 102));
        typing.push_back(FocusTakesTyping());
        SetFocus(dialog);
        typing.push_back(FocusTakesTyping());
    });
    EXPECT_EQ(typing, (std::vector<bool>{true, false, false}));
}

} // namespace
