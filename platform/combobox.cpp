// Combo boxes: a list of lines with a text shown or typed above it; CBN_SELCHANGE only for the user's choice.
#include <algorithm>

#include "controls.h"
#include "user.h"
#include "window_text.h"

namespace {

WindowManager& Manager() { return WindowManager::instance(); }

using Change = WindowManager::Change;

constexpr LineMessages comboMessages{CB_ADDSTRING,  CB_INSERTSTRING, CB_DELETESTRING, CB_RESETCONTENT,
                                     CB_SETCURSEL,  CB_GETCURSEL,    CB_GETLBTEXT,    CB_GETLBTEXTLEN,
                                     CB_GETCOUNT,   CB_FINDSTRING,   CB_SELECTSTRING, CB_ERR};

} // namespace

LRESULT ComboBoxProc(WindowRecord& combo, UINT msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (LineProc(combo, comboMessages, msg, wParam, lParam, result))
        return result;
    const HWND handle = combo.handle;
    switch (msg) {
    case WM_SETTEXT:
        if (!HasEdit(combo))
            return CB_ERR;
        combo.text = MessageText(lParam);
        Manager().changed(handle, Change::Text);
        return TRUE;
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH: {
        WindowRecord shown = combo;
        if (!HasEdit(combo))
            shown.text = combo.list.selection >= 0 ? combo.list.lines[static_cast<std::size_t>(combo.list.selection)] : "";
        return TextMessage(shown, msg, wParam, lParam);
    }
    case CB_LIMITTEXT:
        combo.textLimit = static_cast<int>(wParam);
        return TRUE;
    case CB_SHOWDROPDOWN:
        combo.dropped = wParam != 0;
        Manager().changed(handle, Change::State);
        return TRUE;
    case CB_GETEDITSEL:
        return MAKELONG(static_cast<WORD>(combo.selectionStart), static_cast<WORD>(combo.selectionEnd));
    case CB_SETEDITSEL:
        combo.selectionStart = LOWORD(lParam);
        combo.selectionEnd = HIWORD(lParam);
        return TRUE;
    case WM_SETFOCUS:
        NotifyParent(combo, CBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        NotifyParent(combo, CBN_KILLFOCUS);
        return 0;
    case IM_DROPDOWN:
        if (!combo.enabled)
            return 0;
        Manager().setFocus(handle);
        if (WindowRecord* self = Manager().find(handle)) {
            self->dropped = wParam != 0;
            Manager().changed(handle, Change::State);
            NotifyParent(*self, wParam ? CBN_DROPDOWN : CBN_CLOSEUP);
        }
        return 0;
    case IM_SELECT:
        if (!combo.enabled)
            return 0;
        Manager().setFocus(handle);
        if (WindowRecord* self = Manager().find(handle)) {
            SelectLine(*self, SignedParam(wParam));
            NotifyParent(*self, CBN_SELCHANGE);
        }
        return 0;
    case IM_WHEEL: {
        // Only the box with the focus turns with the wheel, a line a notch
        // (up is the line above); the wheel passing over any other box leaves it as it is.
        if (!combo.enabled || combo.dropped || Manager().focus() != handle || combo.list.lines.empty())
            return 0;
        const int last = static_cast<int>(combo.list.lines.size()) - 1;
        const int line = std::clamp(combo.list.selection - static_cast<short>(wParam), 0, last);
        if (line == combo.list.selection)
            return 0;
        SelectLine(combo, line);
        NotifyParent(combo, CBN_SELCHANGE);
        return 0;
    }
    case IM_TYPED: {
        if (combo.typed.empty() || !HasEdit(combo))
            return 0;
        combo.text = combo.typed.front();
        combo.typed.pop_front();
        Manager().changed(handle, Change::Text);
        NotifyParent(combo, CBN_EDITCHANGE);
        return 0;
    }
    default:
        return 0;
    }
}
