// Scroll bars: they report the user's action to their dialog and move only when the program sets them.
#include <algorithm>
#include <cstdlib>

#include "controls.h"
#include "user.h"

namespace {

WindowManager& Manager() { return WindowManager::instance(); }

WindowRecord* ScrollBarOf(HWND hWnd, int nBar)
{
    WindowRecord* record = Manager().find(hWnd);
    return record && nBar == SB_CTL && record->control == ControlKind::ScrollBar ? record : nullptr;
}

bool IsVertical(const WindowRecord& bar) { return (bar.style & SBS_VERT) != 0; }

// One scroll notification to the bar's dialog; false once the bar has gone.
bool Notify(HWND handle, WPARAM code, int position)
{
    const WindowRecord* bar = Manager().find(handle);
    if (!bar || !bar->enabled)
        return false;
    const UINT message = IsVertical(*bar) ? WM_VSCROLL : WM_HSCROLL;
    SendMessage(bar->parent, message, code, MAKELONG(static_cast<WORD>(position), handle));
    return true;
}

// Each notch of the wheel is one line step the musician's way, and the run ends as a click on an arrow ends.
void Wheel(HWND handle, int notches)
{
    const WindowRecord* bar = Manager().find(handle);
    if (!bar || notches == 0)
        return;
    const WPARAM code = ScrollCodeOf(*bar, notches > 0 ? SliderMove::Raise : SliderMove::Lower);
    for (int k = 0; k < std::abs(notches); ++k) {
        if (!Notify(handle, code, 0))
            return;
    }
    Notify(handle, SB_ENDSCROLL, 0);
}

struct MoveCodes {
    SliderMove move;
    WPARAM horizontal;
    WPARAM vertical;
};

constexpr MoveCodes moveCodes[] = {
    {SliderMove::Lower, SB_LINEUP, SB_LINEDOWN},   {SliderMove::Raise, SB_LINEDOWN, SB_LINEUP},
    {SliderMove::PageLower, SB_PAGEUP, SB_PAGEDOWN}, {SliderMove::PageRaise, SB_PAGEDOWN, SB_PAGEUP},
    {SliderMove::Lowest, SB_BOTTOM, SB_BOTTOM},    {SliderMove::Highest, SB_TOP, SB_TOP},
};

} // namespace

WPARAM ScrollCodeOf(const WindowRecord& bar, SliderMove move)
{
    for (const MoveCodes& entry : moveCodes) {
        if (entry.move == move)
            return IsVertical(bar) ? entry.vertical : entry.horizontal;
    }
    return SB_ENDSCROLL;
}

LRESULT ScrollBarProc(WindowRecord& bar, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!bar.enabled)
        return 0;
    const HWND handle = bar.handle;
    switch (msg) {
    case IM_SCROLL:
        // A click on a slider that Tab reaches gives it the focus, so that the keys then move it.
        if (wParam != SB_ENDSCROLL && (bar.style & WS_TABSTOP) && Manager().focus() != handle)
            Manager().setFocus(handle);
        Notify(handle, wParam, static_cast<int>(lParam));
        return 0;
    case IM_WHEEL:
        Wheel(handle, static_cast<short>(wParam));
        return 0;
    default:
        return 0;
    }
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
