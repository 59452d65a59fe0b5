// Tests of the application frame: routing of a window's messages to its object, the message loop and modal dialogs.
#include <gtest/gtest.h>

#include <vector>

#include "dialog_fixture.h"
#include "headless_backend.h"
#include "input.h"
#include "wcl.h"

namespace {

// A window object that notes what reached it and whether it had its handle then.
class ProbeWindow final : public Window {
public:
    ProbeWindow()
    {
        hWnd = CreateWindow("Probe", "Probe", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, 0, CW_USEDEFAULT, 0, 0, 0, 1, this);
    }
    LONG WndProc(UINT iMessage, WPARAM wParam, LPARAM lParam) override
    {
        heard.push_back(iMessage);
        if (iMessage == WM_CREATE)
            handleAtCreate = hWnd;
        if (iMessage == WM_DESTROY)
            PostQuitMessage(7);
        return DefWindowProc(hWnd, iMessage, wParam, lParam);
    }
    std::vector<UINT> heard;
    HWND handleAtCreate = 0xFFFF;
};

std::vector<UINT> ClassHeard;   // what the class procedure saw before routing

LRESULT ProbeClassProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    ClassHeard.push_back(message);
    return WNDPROC(hWnd, message, wParam, lParam);
}

class FrameTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        ClassHeard.clear();
        WNDCLASS wc{};
        wc.lpfnWndProc = ProbeClassProc;
        wc.cbWndExtra = 4;
        wc.hInstance = 1;
        wc.lpszClassName = "Probe";
        ASSERT_TRUE(RegisterClass(&wc));
    }
};

BOOL EndsWithFive(HWND hDlg, UINT message, WPARAM, LPARAM)
{
    if (message == WM_INITDIALOG)
        EndDialog(hDlg, 5);
    return message == WM_INITDIALOG;
}

} // namespace

TEST_F(FrameTest, WindowObject_GetsEveryMessageFromCreationOn)
{
    ProbeWindow window;
    ASSERT_NE(window.GetHandle(), 0);
    EXPECT_EQ(window.handleAtCreate, 0) << "WM_CREATE comes before CreateWindow returns";
    ASSERT_FALSE(window.heard.empty());
    EXPECT_EQ(window.heard.front(), WM_CREATE) << "earlier messages get default processing";
    EXPECT_EQ(ClassHeard.front(), WM_NCCREATE);
    EXPECT_EQ(GetPointer(window.GetHandle()), &window);
}

TEST_F(FrameTest, TwoWindowsOfTheClassKeepTheirOwnObjects)
{
    ProbeWindow first;
    ProbeWindow second;
    EXPECT_EQ(GetPointer(first.GetHandle()), &first);
    EXPECT_EQ(GetPointer(second.GetHandle()), &second);
    SetWindowText(second.GetHandle(), "x");
    EXPECT_EQ(first.heard.back(), WM_CREATE);
    EXPECT_EQ(second.heard.back(), WM_SETTEXT);
}

TEST_F(FrameTest, FreshWindowHasNoObject)
{
    const HWND plain = CreateWindow("Probe", "", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, 0, 0, 1, nullptr);
    ASSERT_NE(plain, 0);
    EXPECT_EQ(GetPointer(plain), nullptr);
}

TEST_F(FrameTest, MessageLoop_ReturnsTheQuitCode)
{
    ProbeWindow window;
    TheHeadlessBackend().queueInput([&] { UserClose(window.GetHandle()); });
    EXPECT_EQ(Main::MessageLoop(), 7);
    EXPECT_EQ(window.heard.back(), WM_DESTROY);
}

TEST_F(FrameTest, ModalDialog_KeepsTheResultOrMinusOne)
{
    ModalDialog ended("testdlg", EndsWithFive, 0);
    EXPECT_EQ(ended.AskValue(), 5);
    ModalDialog missing("NO_SUCH_DIALOG", EndsWithFive, 0);
    EXPECT_EQ(missing.AskValue(), -1);
}
