// Edit boxes: the text, its limit and selection, what the user types, and EN_CHANGE for every change of the text.
#include <algorithm>

#include "controls.h"
#include "letter_case.h"
#include "user.h"
#include "window_text.h"

namespace {

WindowManager& Manager() { return WindowManager::instance(); }

using Change = WindowManager::Change;

} // namespace

LRESULT EditProc(WindowRecord& edit, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_SETTEXT:
        edit.text = MessageText(lParam);
        edit.selectionStart = edit.selectionEnd = static_cast<int>(edit.text.size());
        Manager().changed(edit.handle, Change::Text);
        NotifyParent(edit, EN_CHANGE);
        return TRUE;
    case WM_SETFOCUS:
        NotifyParent(edit, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        NotifyParent(edit, EN_KILLFOCUS);
        return 0;
    case EM_LIMITTEXT:
        edit.textLimit = static_cast<int>(wParam);
        return 0;
    case EM_SETSEL: {
        const int length = static_cast<int>(edit.text.size());
        edit.selectionStart = std::min<int>(LOWORD(lParam), length);
        edit.selectionEnd = std::min<int>(HIWORD(lParam), length);
        Manager().changed(edit.handle, Change::State);
        return TRUE;
    }
    case EM_GETSEL:
        return MAKELONG(static_cast<WORD>(edit.selectionStart), static_cast<WORD>(edit.selectionEnd));
    case IM_TYPED: {
        if (edit.typed.empty())
            return 0;
        std::string text = edit.typed.front();
        edit.typed.pop_front();
        if (!edit.enabled || (edit.textLimit > 0 && static_cast<int>(text.size()) > edit.textLimit)) {
            Manager().changed(edit.handle, Change::Text);   // the box shows what it holds again
            return 0;
        }
        if (edit.style & ES_UPPERCASE)
            text = UpperCase(text);
        edit.text = text;
        edit.selectionStart = edit.selectionEnd = static_cast<int>(text.size());
        Manager().changed(edit.handle, Change::Text);
        NotifyParent(edit, EN_CHANGE);
        return 0;
    }
    default:
        return TextMessage(edit, msg, wParam, lParam);
    }
}
