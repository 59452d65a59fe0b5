// Tests of modal dialogs: their lifecycle, the owner disabled meanwhile, nesting, keys, and painting behind them.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "headless_backend.h"
#include "input.h"
#include "resources.h"
#include "user.h"
#include "window_manager.h"

namespace {

constexpr int NEST_BUTTON = 120;
constexpr int GO_BUTTON = 130;

constexpr const char* SCRIPT = R"rc(
SIMPLE DIALOG 10, 10, 100, 60
STYLE WS_POPUP | WS_CAPTION
CAPTION "Simple"
BEGIN
    EDITTEXT 101, 5, 5, 60, 12
    PUSHBUTTON "OK", IDOK, 5, 30, 30, 14
    PUSHBUTTON "Cancel", IDCANCEL, 40, 30, 30, 14
END

OUTER DIALOG 0, 0, 120, 80
BEGIN
    PUSHBUTTON "Nest", 120, 5, 5, 40, 14
END

INNER DIALOG 20, 20, 80, 40
BEGIN
    PUSHBUTTON "Cancel", IDCANCEL, 5, 5, 40, 14
END

DEFAULTBUTTON DIALOG 0, 0, 100, 60
BEGIN
    PUSHBUTTON "OK", IDOK, 5, 30, 30, 14
    DEFPUSHBUTTON "Go", 130, 40, 30, 30, 14
END

NOBUTTON DIALOG 0, 0, 100, 60
BEGIN
    LTEXT "Nothing to press", -1, 5, 5, 80, 10
END

TABS DIALOG 0, 0, 200, 100
BEGIN
    LTEXT "Level", -1, 5, 5, 30, 8
    SCROLLBAR 201, 40, 5, 60, 10, WS_TABSTOP
    EDITTEXT 202, 105, 5, 20, 10
    SCROLLBAR 203, 40, 20, 60, 10
    CHECKBOX "Off", 204, 5, 35, 40, 10
    COMBOBOX 205, 50, 35, 40, 60, CBS_DROPDOWNLIST
    LISTBOX 206, 100, 35, 40, 40
    PUSHBUTTON "OK", IDOK, 5, 80, 30, 14
END
)rc";

using Handler = std::function<BOOL(HWND, UINT, WPARAM, LPARAM)>;
Handler outerHandler;
Handler innerHandler;
int mainPaints = 0;

BOOL OuterProc(HWND d, UINT m, WPARAM w, LPARAM l) { return outerHandler ? outerHandler(d, m, w, l) : FALSE; }
BOOL InnerProc(HWND d, UINT m, WPARAM w, LPARAM l) { return innerHandler ? innerHandler(d, m, w, l) : FALSE; }

LRESULT MainProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_PAINT)
        ++mainPaints;
    return DefWindowProc(hWnd, msg, wParam, lParam);
}

// Ends the dialog with the id of any button clicked.
BOOL EndOnCommand(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg != WM_COMMAND || HIWORD(lParam) != BN_CLICKED)
        return FALSE;
    EndDialog(dialog, wParam);
    return TRUE;
}

bool IsVisible(HWND window)
{
    const WindowRecord* record = WindowManager::instance().find(window);
    return record && record->visible;
}

class DialogBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WindowManager::instance().reset();
        TheHeadlessBackend().clearInput();
        outerHandler = nullptr;
        innerHandler = nullptr;
        mainPaints = 0;
        store_.load(SCRIPT, nullptr);
        ASSERT_TRUE(store_.errors().empty()) << store_.errors().front();
        UseResources(&store_);
    }

    void TearDown() override
    {
        EXPECT_EQ(stepsRun_, stepsQueued_) << "input steps left when the dialogs ended";
        UseResources(nullptr);
        TheHeadlessBackend().clearInput();
        WindowManager::instance().reset();
    }

    static HWND MakeMainWindow()
    {
        WNDCLASS wc{};
        wc.lpfnWndProc = MainProc;
        wc.lpszClassName = "DialogTestMain";
        RegisterClass(&wc);
        const HWND main = CreateWindow("DialogTestMain", "Main", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, 0, 0, 0, nullptr);
        ShowWindow(main, SW_SHOW);
        UpdateWindow(main);
        return main;
    }

    void Then(std::function<void()> step)
    {
        ++stepsQueued_;
        TheHeadlessBackend().queueInput([this, step = std::move(step)] {
            step();
            ++stepsRun_;
        });
    }

    ResourceStore store_;
    int stepsQueued_ = 0;
    int stepsRun_ = 0;
};

TEST_F(DialogBoxTest, RunsFromInitDialogToTheValueGivenToEndDialog)
{
    const HWND owner = MakeMainWindow();
    std::vector<UINT> seen;
    HWND dialog = 0;
    bool ownerEnabledAtInit = true;
    bool visibleAtInit = true;
    outerHandler = [&](HWND d, UINT msg, WPARAM wParam, LPARAM) -> BOOL {
        seen.push_back(msg);
        if (msg == WM_INITDIALOG) {
            dialog = d;
            ownerEnabledAtInit = IsWindowEnabled(owner);
            visibleAtInit = IsVisible(d);
        }
        if (msg == WM_COMMAND && wParam == IDOK) {
            EndDialog(d, 42);
            return TRUE;
        }
        return FALSE;
    };
    Then([&] {
        EXPECT_TRUE(IsVisible(dialog));
        EXPECT_FALSE(IsWindowEnabled(owner));
        EXPECT_EQ(GetActiveWindow(), dialog);
        UserClick(GetDlgItem(dialog, IDOK));
    });

    EXPECT_EQ(DialogBox(0, "simple", owner, OuterProc), 42);   // the template is named SIMPLE
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), WM_INITDIALOG);
    EXPECT_FALSE(ownerEnabledAtInit);
    EXPECT_FALSE(visibleAtInit);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(GetActiveWindow(), owner);
}

TEST_F(DialogBoxTest, InitDialogNamesTheFirstTabStopWhichGetsTheFocus)
{
    const HWND owner = MakeMainWindow();
    SetFocus(owner);
    HWND offered = 0;
    HWND focusInDialog = 0;
    outerHandler = [&](HWND d, UINT msg, WPARAM wParam, LPARAM lParam) -> BOOL {
        if (msg == WM_INITDIALOG) {
            offered = wParam;
            EXPECT_EQ(offered, GetDlgItem(d, 101));
            return TRUE;
        }
        return EndOnCommand(d, msg, wParam, lParam);
    };
    Then([&] { focusInDialog = GetFocus(); });

    DialogBox(0, "SIMPLE", owner, OuterProc);
    EXPECT_NE(offered, 0);
    EXPECT_EQ(focusInDialog, offered);
    EXPECT_EQ(GetFocus(), owner);   // given back when the dialog ends
}

// Tab and Shift+Tab walk the controls that take the focus in the template's
// order, round at either end, past those without WS_TABSTOP, disabled or hidden.
TEST_F(DialogBoxTest, TabMovesTheFocusInTemplateOrder)
{
    struct Press {
        bool backward;
        int focused;   // the control id with the focus afterwards
    };
    const std::vector<Press> presses = {
        {false, 202}, {false, 204}, {false, 205}, {false, IDOK}, {false, 201},   // round at the end
        {true, IDOK}, {true, 205},  {true, 202},                                 // past the disabled check box
        {false, IDOK},                                                           // past the hidden combo box
    };
    std::vector<int> focused;
    outerHandler = [](HWND d, UINT msg, WPARAM wParam, LPARAM lParam) -> BOOL {
        return msg == WM_INITDIALOG || EndOnCommand(d, msg, wParam, lParam);
    };
    Then([] { EXPECT_EQ(GetDlgCtrlID(GetFocus()), 201) << "the first tab stop at the start"; });
    for (std::size_t k = 0; k < presses.size(); ++k) {
        Then([&presses, k] {
            const HWND dialog = GetActiveWindow();
            if (k == 5)
                EnableWindow(GetDlgItem(dialog, 204), FALSE);
            if (k == presses.size() - 1)
                ShowWindow(GetDlgItem(dialog, 205), SW_HIDE);
            UserTab(dialog, presses[k].backward);
        });
        Then([&focused] { focused.push_back(GetDlgCtrlID(GetFocus())); });
    }
    Then([] { UserKey(GetActiveWindow(), VK_ESCAPE); });
    DialogBox(0, "TABS", 0, OuterProc);
    std::vector<int> expected;
    for (const Press& press : presses)
        expected.push_back(press.focused);
    EXPECT_EQ(focused, expected);
}

TEST_F(DialogBoxTest, TemplateUnitsBecomePixelsOfTheSystemFont)
{
    RECT client{};
    RECT edit{};
    outerHandler = [&](HWND d, UINT msg, WPARAM, LPARAM) -> BOOL {
        if (msg != WM_INITDIALOG)
            return FALSE;
        GetClientRect(d, &client);
        edit = WindowManager::instance().find(GetDlgItem(d, 101))->frame;
        EndDialog(d, 0);
        return TRUE;
    };
    DialogBox(0, "SIMPLE", 0, OuterProc);   // 100 x 60 units; the edit at 5, 5, 60 x 12
    EXPECT_EQ(client.right, 200);
    EXPECT_EQ(client.bottom, 120);
    EXPECT_EQ(edit.left, 10);
    EXPECT_EQ(edit.top, 10);
    EXPECT_EQ(edit.right, 130);
    EXPECT_EQ(edit.bottom, 34);
}

TEST_F(DialogBoxTest, MissingTemplateGivesMinusOneAndLeavesTheOwnerAlone)
{
    const HWND owner = MakeMainWindow();
    bool called = false;
    outerHandler = [&](HWND, UINT, WPARAM, LPARAM) -> BOOL {
        called = true;
        return FALSE;
    };
    EXPECT_EQ(DialogBox(0, "NOSUCHDIALOG", owner, OuterProc), -1);
    EXPECT_FALSE(called);
    EXPECT_TRUE(IsWindowEnabled(owner));
}

TEST_F(DialogBoxTest, EndDialogFromInitDialogReturnsAtOnce)
{
    const HWND owner = MakeMainWindow();
    HWND dialog = 0;
    outerHandler = [&](HWND d, UINT msg, WPARAM, LPARAM) -> BOOL {
        if (msg == WM_INITDIALOG) {
            dialog = d;
            EndDialog(d, 7);
        }
        return FALSE;
    };
    bool waited = false;
    TheHeadlessBackend().queueInput([&] { waited = true; });

    EXPECT_EQ(DialogBox(0, "SIMPLE", owner, OuterProc), 7);
    EXPECT_FALSE(waited);   // no loop ran: the dialog never waited for input
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_TRUE(IsWindowEnabled(owner));
    TheHeadlessBackend().clearInput();
}

TEST_F(DialogBoxTest, NestedDialogDisablesItsOwnerAndReturnsBeforeTheOuterProcedureGoesOn)
{
    const HWND main = MakeMainWindow();
    std::vector<std::string> events;
    HWND outer = 0;
    HWND inner = 0;
    int outerPaints = 0;
    outerHandler = [&](HWND d, UINT msg, WPARAM wParam, LPARAM) -> BOOL {
        if (msg == WM_INITDIALOG)
            outer = d;
        if (msg == WM_PAINT)
            ++outerPaints;
        if (msg == WM_COMMAND && wParam == NEST_BUTTON) {
            events.push_back("outer opens inner");
            const int result = DialogBox(0, "INNER", d, InnerProc);
            events.push_back("outer got " + std::to_string(result));
            return TRUE;
        }
        if (msg == WM_COMMAND && wParam == IDCANCEL) {
            EndDialog(d, 5);
            return TRUE;
        }
        return FALSE;
    };
    innerHandler = [&](HWND d, UINT msg, WPARAM wParam, LPARAM) -> BOOL {
        if (msg == WM_INITDIALOG) {
            inner = d;
            events.push_back("inner starts");
        }
        if (msg == WM_COMMAND && wParam == IDCANCEL) {
            events.push_back("inner ends");
            EndDialog(d, 77);
            return TRUE;
        }
        return FALSE;
    };
    int paintsBefore = 0;
    Then([&] { UserClick(GetDlgItem(outer, NEST_BUTTON)); });
    Then([&] {
        EXPECT_EQ(GetActiveWindow(), inner);
        EXPECT_FALSE(IsWindowEnabled(outer));
        EXPECT_FALSE(IsWindowEnabled(main));
        paintsBefore = outerPaints;
        InvalidateRect(outer, nullptr, TRUE);
    });
    Then([&] {
        EXPECT_EQ(outerPaints, paintsBefore + 1);   // painted by the inner dialog's loop
        EXPECT_TRUE(IsWindow(inner));
        UserKey(inner, VK_ESCAPE);
    });
    Then([&] {
        EXPECT_FALSE(IsWindow(inner));
        EXPECT_TRUE(IsWindowEnabled(outer));
        EXPECT_FALSE(IsWindowEnabled(main));   // still owns the outer dialog
        EXPECT_EQ(GetActiveWindow(), outer);
    });

    EXPECT_EQ(DialogBox(0, "OUTER", main, OuterProc), 5);
    EXPECT_EQ(events, (std::vector<std::string>{"outer opens inner", "inner starts", "inner ends", "outer got 77"}));
    EXPECT_TRUE(IsWindowEnabled(main));
}

TEST_F(DialogBoxTest, InputToTheDisabledOwnerOfARunningDialogIsIgnored)
{
    const HWND main = MakeMainWindow();
    HWND outer = 0;
    int nestings = 0;
    outerHandler = [&](HWND d, UINT msg, WPARAM wParam, LPARAM lParam) -> BOOL {
        if (msg == WM_INITDIALOG)
            outer = d;
        if (msg == WM_COMMAND && wParam == NEST_BUTTON) {
            ++nestings;
            DialogBox(0, "INNER", d, EndOnCommand);
            return TRUE;
        }
        return EndOnCommand(d, msg, wParam, lParam);
    };
    Then([&] { UserClick(GetDlgItem(outer, NEST_BUTTON)); });
    Then([&] {
        UserClick(GetDlgItem(outer, NEST_BUTTON));   // the outer dialog is disabled now
        UserKey(outer, VK_ESCAPE);
    });
    Then([&] { EXPECT_TRUE(IsVisible(outer)); });   // Escape did not end it either

    DialogBox(0, "OUTER", main, OuterProc);
    EXPECT_EQ(nestings, 1);
}

TEST_F(DialogBoxTest, OwnerIsPaintedWhileItsDialogRuns)
{
    const HWND main = MakeMainWindow();
    HWND dialog = 0;
    outerHandler = [&](HWND d, UINT msg, WPARAM wParam, LPARAM lParam) -> BOOL {
        if (msg == WM_INITDIALOG)
            dialog = d;
        return EndOnCommand(d, msg, wParam, lParam);
    };
    int paintsBefore = 0;
    Then([&] {
        paintsBefore = mainPaints;
        InvalidateRect(main, nullptr, TRUE);
    });
    Then([&] {
        EXPECT_EQ(mainPaints, paintsBefore + 1);
        EXPECT_EQ(GetActiveWindow(), dialog);
    });
    DialogBox(0, "SIMPLE", main, OuterProc);
}

struct KeyCase {
    const char* dialog;
    WPARAM key;
    int command;
};

std::string KeyCaseName(const KeyCase& c)
{
    return std::string(c.dialog) + (c.key == VK_RETURN ? "_Enter" : "_Escape");
}

void PrintTo(const KeyCase& c, std::ostream* out) { *out << KeyCaseName(c); }

class DialogKeyTest : public DialogBoxTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(DialogKeyTest, KeyGivesTheCommandOfItsButton)
{
    const KeyCase& c = GetParam();
    HWND dialog = 0;
    LPARAM commandParam = 0;
    outerHandler = [&](HWND d, UINT msg, WPARAM wParam, LPARAM lParam) -> BOOL {
        if (msg == WM_INITDIALOG)
            dialog = d;
        if (msg == WM_COMMAND)
            commandParam = lParam;
        return EndOnCommand(d, msg, wParam, lParam);
    };
    Then([&] { UserKey(dialog, c.key); });
    EXPECT_EQ(DialogBox(0, c.dialog, 0, OuterProc), c.command);
    EXPECT_EQ(HIWORD(commandParam), BN_CLICKED);
}

INSTANTIATE_TEST_SUITE_P(EnterAndEscape, DialogKeyTest,
                         ::testing::Values(KeyCase{"SIMPLE", VK_RETURN, IDOK}, KeyCase{"SIMPLE", VK_ESCAPE, IDCANCEL},
                                           KeyCase{"DEFAULTBUTTON", VK_RETURN, GO_BUTTON},
                                           KeyCase{"DEFAULTBUTTON", VK_ESCAPE, IDCANCEL},
                                           KeyCase{"NOBUTTON", VK_RETURN, IDOK},
                                           KeyCase{"NOBUTTON", VK_ESCAPE, IDCANCEL}),
                         [](const auto& c) { return KeyCaseName(c.param); });

TEST_F(DialogBoxTest, CloseBoxOfADialogIsCancel)
{
    HWND dialog = 0;
    outerHandler = [&](HWND d, UINT msg, WPARAM wParam, LPARAM lParam) -> BOOL {
        if (msg == WM_INITDIALOG)
            dialog = d;
        return EndOnCommand(d, msg, wParam, lParam);
    };
    Then([&] { UserClose(dialog); });
    TheHeadlessBackend().queueInput([] { ADD_FAILURE() << "the close box did not end the dialog"; });
    EXPECT_EQ(DialogBox(0, "NOBUTTON", 0, OuterProc), IDCANCEL);
    TheHeadlessBackend().clearInput();
}

TEST_F(DialogBoxTest, EnterOnADisabledDefaultButtonDoesNothing)
{
    HWND dialog = 0;
    outerHandler = [&](HWND d, UINT msg, WPARAM wParam, LPARAM lParam) -> BOOL {
        if (msg == WM_INITDIALOG) {
            dialog = d;
            EnableWindow(GetDlgItem(d, GO_BUTTON), FALSE);
        }
        return EndOnCommand(d, msg, wParam, lParam);
    };
    Then([&] { UserKey(dialog, VK_RETURN); });
    EXPECT_EQ(DialogBox(0, "DEFAULTBUTTON", 0, OuterProc), IDCANCEL);   // ended by the end of input
}

TEST_F(DialogBoxTest, RightClickReachesTheDialogWithItsPoint)
{
    HWND dialog = 0;
    LPARAM point = 0;
    outerHandler = [&](HWND d, UINT msg, WPARAM wParam, LPARAM lParam) -> BOOL {
        if (msg == WM_INITDIALOG)
            dialog = d;
        if (msg == WM_RBUTTONDOWN) {
            point = lParam;
            EndDialog(d, 3);
            return TRUE;
        }
        return EndOnCommand(d, msg, wParam, lParam);
    };
    Then([&] { UserRightClick(dialog, 17, 29); });
    EXPECT_EQ(DialogBox(0, "SIMPLE", 0, OuterProc), 3);
    EXPECT_EQ(LOWORD(point), 17);
    EXPECT_EQ(HIWORD(point), 29);
}

TEST_F(DialogBoxTest, QuitDuringADialogEndsItAndReachesTheMainLoop)
{
    const HWND main = MakeMainWindow();
    outerHandler = [&](HWND d, UINT msg, WPARAM wParam, LPARAM lParam) -> BOOL {
        if (msg == WM_INITDIALOG) {
            PostQuitMessage(4);
            return TRUE;
        }
        return EndOnCommand(d, msg, wParam, lParam);
    };
    EXPECT_EQ(DialogBox(0, "SIMPLE", main, OuterProc), -1);
    EXPECT_TRUE(IsWindowEnabled(main));
    MSG message{};
    EXPECT_FALSE(GetMessage(&message, 0, 0, 0));
    EXPECT_EQ(message.message, WM_QUIT);
    EXPECT_EQ(message.wParam, 4);
}

// A modeless dialog beside a modal one: its owner stays enabled, it takes
// input from the modal loop, and it ends by DestroyWindow or with its owner.
TEST_F(DialogBoxTest, AModelessDialogRunsBesideAModalOneAndGoesWithItsOwner)
{
    const HWND main = MakeMainWindow();
    HWND modeless = 0;
    HWND outer = 0;
    std::vector<std::string> events;
    innerHandler = [&](HWND d, UINT msg, WPARAM wParam, LPARAM) -> BOOL {
        if (msg == WM_INITDIALOG)
            events.push_back("modeless starts");
        if (msg == WM_COMMAND && wParam == IDCANCEL) {
            events.push_back("modeless cancel");
            return TRUE;
        }
        if (msg == WM_DESTROY)
            events.push_back(d == modeless ? "modeless destroyed" : "another destroyed");
        return FALSE;
    };
    outerHandler = [&](HWND d, UINT msg, WPARAM wParam, LPARAM) -> BOOL {
        if (msg == WM_INITDIALOG) {
            outer = d;
            modeless = CreateDialog(0, "INNER", d, InnerProc);
        }
        if (msg == WM_COMMAND && wParam == NEST_BUTTON) {
            EndDialog(d, 9);
            return TRUE;
        }
        return FALSE;
    };
    Then([&] {
        ASSERT_TRUE(IsWindow(modeless));
        EXPECT_TRUE(IsVisible(modeless));
        EXPECT_TRUE(IsWindowEnabled(outer)) << "its owner is not disabled";
        EXPECT_EQ(GetActiveWindow(), outer) << "the running dialog stays the active one";
        UserClick(GetDlgItem(modeless, IDCANCEL));
    });
    Then([&] { UserClick(GetDlgItem(outer, NEST_BUTTON)); });
    EXPECT_EQ(DialogBox(0, "OUTER", main, OuterProc), 9);
    EXPECT_FALSE(IsWindow(modeless));
    EXPECT_EQ(events, (std::vector<std::string>{"modeless starts", "modeless cancel", "modeless destroyed"}));
    EXPECT_EQ(CreateDialog(0, "NOSUCHDIALOG", main, InnerProc), 0);
    EXPECT_EQ(CreateDialog(0, "INNER", main, nullptr), 0);
}

TEST_F(DialogBoxTest, DestroyWindowEndsAModelessDialogAndGivesTheFocusBack)
{
    const HWND main = MakeMainWindow();
    SetFocus(main);
    std::vector<UINT> seen;
    innerHandler = [&](HWND, UINT msg, WPARAM, LPARAM) -> BOOL {
        seen.push_back(msg);
        return FALSE;
    };
    const HWND modeless = CreateDialog(0, "INNER", main, InnerProc);
    ASSERT_NE(modeless, 0);
    EXPECT_TRUE(IsWindowEnabled(main));
    EXPECT_EQ(GetFocus(), modeless) << "it takes the focus (it has no tab stop)";
    EXPECT_TRUE(DestroyWindow(modeless));
    EXPECT_FALSE(IsWindow(modeless));
    EXPECT_EQ(GetFocus(), main);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), WM_INITDIALOG);
    EXPECT_EQ(seen.back(), WM_DESTROY);
}

// The left button pressed, dragged and let go reaches the window with its point.
TEST_F(DialogBoxTest, TheLeftButtonReachesTheDialogPressedMovedAndLetGo)
{
    struct Seen {
        UINT message;
        WPARAM buttons;
        int x, y;
        bool operator==(const Seen&) const = default;
    };
    std::vector<Seen> seen;
    HWND dialog = 0;
    outerHandler = [&](HWND d, UINT msg, WPARAM wParam, LPARAM lParam) -> BOOL {
        if (msg == WM_INITDIALOG)
            dialog = d;
        if (msg == WM_LBUTTONDOWN || msg == WM_MOUSEMOVE || msg == WM_LBUTTONUP) {
            seen.push_back({msg, wParam, LOWORD(lParam), HIWORD(lParam)});
            return TRUE;
        }
        return EndOnCommand(d, msg, wParam, lParam);
    };
    Then([&] {
        UserMouse(dialog, WM_LBUTTONDOWN, 10, 20);
        UserMouse(dialog, WM_MOUSEMOVE, 15, 21);
        UserMouse(dialog, WM_RBUTTONDOWN, 1, 1);   // not a left-button message: not posted
        UserMouse(dialog, WM_LBUTTONUP, 16, 22);
    });
    Then([&] { UserKey(dialog, VK_ESCAPE); });
    DialogBox(0, "SIMPLE", 0, OuterProc);
    EXPECT_EQ(seen, (std::vector<Seen>{{WM_LBUTTONDOWN, MK_LBUTTON, 10, 20},
                                       {WM_MOUSEMOVE, MK_LBUTTON, 15, 21},
                                       {WM_LBUTTONUP, 0, 16, 22}}));
}

// Input from outside the windows is taken each time a loop is about to wait.
TEST_F(DialogBoxTest, TheWaitHookRunsEachTimeALoopWaits)
{
    static int waits = 0;
    waits = 0;
    std::vector<int> seen;
    outerHandler = [&](HWND d, UINT msg, WPARAM wParam, LPARAM lParam) -> BOOL {
        return msg == WM_INITDIALOG || EndOnCommand(d, msg, wParam, lParam);
    };
    WindowManager::instance().setWaitHook([] { ++waits; });
    Then([&] { seen.push_back(waits); });
    Then([&] {
        seen.push_back(waits);
        UserKey(GetActiveWindow(), VK_ESCAPE);
    });
    DialogBox(0, "SIMPLE", 0, OuterProc);
    WindowManager::instance().setWaitHook(nullptr);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_GE(seen[0], 1);
    EXPECT_GT(seen[1], seen[0]);
}

} // namespace
