// Scroll bars: they report the user's action to their dialog and move only when the program sets them.
#include <algorithm>

#include "controls.h"
#include "user.h"

namespace {

WindowManager& Manager() { return WindowManager::instance(); }

WindowRecord* ScrollBarOf(HWND hWnd, int nBar)
{
    WindowRecord* record = Manager().find(hWnd);
    return record && nBar == SB_CTL && record->control == ControlKind::ScrollBar ? record : nullptr;
}

} // namespace

LRESULT ScrollBarProc(WindowRecord& bar, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg != IM_SCROLL || !bar.enabled)
        return 0;
    const UINT message = (bar.style & SBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
    SendMessage(bar.parent, message, wParam, MAKELONG(static_cast<WORD>(lParam), bar.handle));
    return 0;
}

void SetScrollRange(HWND hWnd, int nBar, int nMinPos, int nMaxPos, BOOL)
{
    WindowRecord* bar = ScrollBarOf(hWnd, nBar);
    if (!bar)
        return;
    bar->scroll.minimum = nMinPos;
    bar->scroll.maximum = std::max(nMinPos, nMaxPos);
    bar->scroll.position = std::clamp(bar->scroll.position, bar->scroll.minimum, bar->scroll.maximum);
    Manager().changed(hWnd, WindowManager::Change::State);
}

int SetScrollPos(HWND hWnd, int nBar, int nPos, BOOL)
{
    WindowRecord* bar = ScrollBarOf(hWnd, nBar);
    if (!bar)
        return 0;
    const int previous = bar->scroll.position;
    bar->scroll.position = std::clamp(nPos, bar->scroll.minimum, bar->scroll.maximum);
    Manager().changed(hWnd, WindowManager::Change::State);
    return previous;
}

int GetScrollPos(HWND hWnd, int nBar)
{
    const WindowRecord* bar = ScrollBarOf(hWnd, nBar);
    return bar ? bar->scroll.position : 0;
}

void GetScrollRange(HWND hWnd, int nBar, int* lpMinPos, int* lpMaxPos)
{
    const WindowRecord* bar = ScrollBarOf(hWnd, nBar);
    if (lpMinPos)
        *lpMinPos = bar ? bar->scroll.minimum : 0;
    if (lpMaxPos)
        *lpMaxPos = bar ? bar->scroll.maximum : 0;
}
