// Tests of window classes and windows: registration, creation with WM_CREATE, extra bytes, the message loop and closing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "headless_backend.h"
#include "input.h"
#include "user.h"
#include "window_manager.h"

namespace {

constexpr UINT WM_TEST = WM_USER + 7;

// What the test window's procedure saw.
struct Seen {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD action;      // the user action under way
    int actionsDone;   // calls of the action-done hook so far
};
std::vector<Seen> seen;
int actionsDone = 0;
CREATESTRUCT created{};
LONG extraAtCreate = -1;
bool closeDestroys = true;
int quitCodeOnDestroy = 0;

LRESULT TestProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    seen.push_back({msg, wParam, lParam, GetUserAction(), actionsDone});
    switch (msg) {
    case WM_CREATE: {
        created = *static_cast<const CREATESTRUCT*>(FarPointerTarget(lParam));
        extraAtCreate = GetWindowLong(hWnd, 0);
        const auto* refuse = static_cast<const bool*>(created.lpCreateParams);
        if (refuse && *refuse)
            return -1;
        SetWindowLong(hWnd, 4, 0x12345678);
        return 0;
    }
    case WM_CLOSE:
        if (!closeDestroys)
            return 0;
        break;
    case WM_DESTROY:
        PostQuitMessage(quitCodeOnDestroy);
        return 0;
    default:
        break;
    }
    return DefWindowProc(hWnd, msg, wParam, lParam);
}

std::vector<UINT> MessagesSeen()
{
    std::vector<UINT> messages;
    for (const Seen& s : seen)
        messages.push_back(s.message);
    return messages;
}

class WindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WindowManager::instance().reset();
        TheHeadlessBackend().clearInput();
        seen.clear();
        created = CREATESTRUCT{};
        extraAtCreate = -1;
        closeDestroys = true;
        quitCodeOnDestroy = 0;
        WNDCLASS wc{};
        wc.lpfnWndProc = TestProc;
        wc.cbWndExtra = 8;
        wc.lpszClassName = "WexoTest";
        ASSERT_NE(RegisterClass(&wc), 0);
    }

    void TearDown() override
    {
        TheHeadlessBackend().clearInput();
        WindowManager::instance().reset();
    }

    static HWND Make(void* parameter = nullptr)
    {
        return CreateWindow("WexoTest", "Title", WS_OVERLAPPEDWINDOW, 10, 20, 300, 200, 0, 0, 0, parameter);
    }

    // Runs the program's main loop; the quit code.
    static int RunLoop()
    {
        MSG message;
        while (GetMessage(&message, 0, 0, 0)) {
            TranslateMessage(&message);
            DispatchMessage(&message);
        }
        EXPECT_EQ(message.message, WM_QUIT);
        return message.wParam;
    }
};

TEST_F(WindowsTest, ClassRegistersOnceWhateverTheCaseOfItsName)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = TestProc;
    wc.lpszClassName = "WEXOTEST";
    EXPECT_EQ(RegisterClass(&wc), 0);
    wc.lpszClassName = "WexoOther";
    EXPECT_NE(RegisterClass(&wc), 0);
    wc.lpszClassName = nullptr;
    EXPECT_EQ(RegisterClass(&wc), 0);
    EXPECT_EQ(CreateWindow("NoSuchClass", "", 0, 0, 0, 10, 10, 0, 0, 0, nullptr), 0);
}

TEST_F(WindowsTest, CreateDeliversWmCreateInsideTheCall)
{
    int parameter = 0;
    const HWND window = Make(&parameter);
    ASSERT_NE(window, 0);
    // Whatever comes before WM_CREATE goes to DefWindowProc, as this procedure leaves it.
    const std::vector<UINT> messages = MessagesSeen();
    EXPECT_EQ(std::count(messages.begin(), messages.end(), WM_CREATE), 1);
    EXPECT_EQ(created.lpCreateParams, &parameter);
    EXPECT_EQ(created.x, 10);
    EXPECT_EQ(created.y, 20);
    EXPECT_EQ(created.cx, 300);
    EXPECT_EQ(created.cy, 200);
    EXPECT_STREQ(created.lpszName, "Title");
    EXPECT_EQ(extraAtCreate, 0);
    EXPECT_EQ(GetWindowLong(window, 4), 0x12345678);   // set during WM_CREATE
}

TEST_F(WindowsTest, CreateAnsweredWithMinusOneGivesNoWindow)
{
    bool refuse = true;
    EXPECT_EQ(Make(&refuse), 0);
    EXPECT_TRUE(WindowManager::instance().windows().empty());
}

TEST_F(WindowsTest, ExtraBytesStartAtZeroAndStayWithinTheClassSize)
{
    const HWND first = Make();
    const HWND second = Make();
    EXPECT_EQ(GetWindowLong(first, 0), 0);
    EXPECT_EQ(SetWindowLong(first, 0, -5), 0);
    EXPECT_EQ(SetWindowLong(first, 0, 9), -5);   // the previous value
    EXPECT_EQ(GetWindowLong(first, 0), 9);
    EXPECT_EQ(GetWindowLong(second, 0), 0);       // each window has its own bytes
    for (int outside : {-1, 5, 8, 100}) {
        EXPECT_EQ(SetWindowLong(first, outside, 1), 0) << outside;
        EXPECT_EQ(GetWindowLong(first, outside), 0) << outside;
    }
    EXPECT_EQ(GetWindowLong(first, 4), 0x12345678);
}

TEST_F(WindowsTest, LoopDispatchesPostedMessagesInOrderThenEndsWithTheQuitCode)
{
    const HWND window = Make();
    seen.clear();
    PostMessage(window, WM_TEST, 1, 100);
    PostMessage(window, WM_TEST, 2, MAKELONG(3, 0xBEEF));
    PostQuitMessage(0x1234);
    EXPECT_EQ(RunLoop(), 0x1234);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].wParam, 1);
    EXPECT_EQ(seen[0].lParam, 100);
    EXPECT_EQ(seen[1].wParam, 2);
    EXPECT_EQ(HIWORD(seen[1].lParam), 0xBEEF);
}

TEST_F(WindowsTest, UserActionsAreNumberedAndAScrollBarsRunUpToItsEndIsOne)
{
    const HWND window = Make();
    auto input = [window](UINT message, WPARAM wParam = 0) {
        WindowManager::instance().postInput(MSG{window, message, wParam, 0, 0, {0, 0}});
    };
    input(WM_RBUTTONDOWN);
    input(IM_SCROLL, SB_LINEDOWN);
    input(IM_SCROLL, SB_THUMBTRACK);
    input(IM_SCROLL, SB_ENDSCROLL);
    input(IM_SCROLL, SB_LINEUP);
    input(WM_RBUTTONDOWN);   // ends the run of the scroll bar without its SB_ENDSCROLL
    PostMessage(window, WM_TEST, 0, 0);
    PostQuitMessage(0);
    actionsDone = 0;
    SetUserActionDoneHook([] { ++actionsDone; });
    seen.clear();
    RunLoop();
    SetUserActionDoneHook(nullptr);

    struct Expected {
        UINT message;
        DWORD action;
        int actionsDone;   // the hook is not called while the slider is held
    };
    const Expected expected[] = {{WM_RBUTTONDOWN, 1, 1}, {IM_SCROLL, 2, 2}, {IM_SCROLL, 2, 2}, {IM_SCROLL, 2, 2},
                                 {IM_SCROLL, 3, 3},      {WM_RBUTTONDOWN, 4, 3}, {WM_TEST, 0, 4}};
    std::vector<Seen> inputs;
    std::copy_if(seen.begin(), seen.end(), std::back_inserter(inputs), [](const Seen& s) {
        return s.message == WM_RBUTTONDOWN || s.message == IM_SCROLL || s.message == WM_TEST;
    });
    ASSERT_EQ(inputs.size(), std::size(expected));
    for (std::size_t k = 0; k < inputs.size(); ++k) {
        EXPECT_EQ(inputs[k].message, expected[k].message) << k;
        EXPECT_EQ(inputs[k].action, expected[k].action) << k;
        EXPECT_EQ(inputs[k].actionsDone, expected[k].actionsDone) << k;
    }
    EXPECT_EQ(GetUserAction(), 0u);
}

TEST_F(WindowsTest, ShownWindowIsPaintedOnceByTheLoop)
{
    const HWND window = Make();
    ShowWindow(window, SW_SHOW);
    seen.clear();
    EXPECT_EQ(RunLoop(), 0);   // the end of input quits
    EXPECT_EQ(MessagesSeen(), (std::vector<UINT>{WM_PAINT}));
}

TEST_F(WindowsTest, CloseBoxGoesThroughDefWindowProcToDestroyWindow)
{
    const HWND window = Make();
    const HWND child =
        CreateWindow("button", "OK", WS_CHILD | WS_VISIBLE, 0, 0, 40, 14, window, static_cast<HMENU>(1), 0, nullptr);
    quitCodeOnDestroy = 3;
    seen.clear();
    TheHeadlessBackend().queueInput([&] { UserClose(window); });
    EXPECT_EQ(RunLoop(), 3);
    EXPECT_EQ(MessagesSeen(), (std::vector<UINT>{WM_CLOSE, WM_DESTROY}));
    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(IsWindow(child));
}

TEST_F(WindowsTest, ProcedureThatKeepsWmCloseKeepsItsWindow)
{
    const HWND window = Make();
    closeDestroys = false;
    TheHeadlessBackend().queueInput([&] { UserClose(window); });
    RunLoop();
    EXPECT_TRUE(IsWindow(window));
}

TEST_F(WindowsTest, TextAndEnabledStateAreKept)
{
    const HWND window = Make();
    SetWindowText(window, "Wexo - bank.vce");
    char text[8];
    EXPECT_EQ(GetWindowText(window, text, sizeof text), 7);
    EXPECT_STREQ(text, "Wexo - ");
    seen.clear();
    EXPECT_FALSE(EnableWindow(window, FALSE));   // was enabled
    EXPECT_FALSE(IsWindowEnabled(window));
    EXPECT_TRUE(EnableWindow(window, TRUE));     // was disabled
    EXPECT_EQ(MessagesSeen(), (std::vector<UINT>{WM_ENABLE, WM_ENABLE}));
}

} // namespace
