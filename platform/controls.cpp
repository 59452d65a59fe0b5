// The built-in controls: buttons, static texts, edit boxes, list and combo boxes, scroll bars, and their notifications.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "user.h"
#include "window_manager.h"

LRESULT TextMessage(WindowRecord& record, UINT msg, WPARAM wParam, LPARAM lParam);

namespace {

WindowManager& Manager() { return WindowManager::instance(); }

using Change = WindowManager::Change;

struct ClassName {
    const char* name;
    ControlKind kind;
};

constexpr ClassName classNames[] = {
    {"button", ControlKind::Button},   {"static", ControlKind::Static},     {"edit", ControlKind::Edit},
    {"listbox", ControlKind::ListBox}, {"combobox", ControlKind::ComboBox}, {"scrollbar", ControlKind::ScrollBar},
};

bool SameText(const std::string& a, const char* b)
{
    return a.size() == std::strlen(b)
        && std::equal(a.begin(), a.end(), b, [](char x, char y) { return std::tolower(x) == std::tolower(y); });
}

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

const char* TextOf(LPARAM lParam)
{
    const char* text = static_cast<const char*>(FarPointerTarget(lParam));
    return text ? text : "";
}

int Signed(WPARAM wParam)
{
    return static_cast<short>(wParam);
}

// Copies a line into a program buffer that the classic list messages assume large enough.
LRESULT CopyLine(const std::string& line, LPARAM buffer)
{
    char* out = static_cast<char*>(FarPointerTarget(buffer));
    if (!out)
        return -1;
    std::memcpy(out, line.c_str(), line.size() + 1);
    return static_cast<LRESULT>(line.size());
}

void Notify(WindowRecord& control, WORD code)
{
    NotifyParent(control, code);
}

//
// Buttons.
//
DWORD ButtonType(const WindowRecord& button)
{
    return button.style & BS_TYPEMASK;
}

void SetCheck(WindowRecord& button, int check)
{
    if (button.check == check)
        return;
    button.check = check;
    Manager().changed(button.handle, Change::State);
}

// An automatic radio button checks itself and clears the others of its group.
void CheckInGroup(WindowRecord& button)
{
    const WindowRecord* dialog = Manager().find(button.parent);
    if (!dialog)
        return;
    const auto& children = dialog->children;
    auto self = std::find(children.begin(), children.end(), button.handle);
    auto first = self;
    while (first != children.begin()) {
        const WindowRecord* control = Manager().find(*first);
        if (control && (control->style & WS_GROUP))
            break;
        --first;
    }
    for (auto it = first; it != children.end(); ++it) {
        WindowRecord* control = Manager().find(*it);
        if (!control)
            continue;
        if (it != first && (control->style & WS_GROUP))
            break;
        if (control->control == ControlKind::Button && ButtonType(*control) == BS_AUTORADIOBUTTON)
            SetCheck(*control, control->handle == button.handle ? 1 : 0);
    }
}

LRESULT ButtonProc(WindowRecord& button, UINT msg, WPARAM wParam, LPARAM)
{
    switch (msg) {
    case BM_GETCHECK:
        return button.check;
    case BM_SETCHECK:
        SetCheck(button, static_cast<int>(wParam));
        return 0;
    case BM_GETSTATE:
        return button.check;
    case BM_SETSTYLE:
        button.style = (button.style & ~BS_TYPEMASK) | (wParam & BS_TYPEMASK);
        Manager().changed(button.handle, Change::State);
        return 0;
    case IM_CLICK: {
        if (!button.enabled || ButtonType(button) == BS_GROUPBOX)
            return 0;
        const HWND handle = button.handle;
        Manager().setFocus(handle);
        WindowRecord* self = Manager().find(handle);
        if (!self)
            return 0;
        switch (ButtonType(*self)) {
        case BS_AUTOCHECKBOX:
            SetCheck(*self, self->check ? 0 : 1);
            break;
        case BS_AUTO3STATE:
            SetCheck(*self, (self->check + 1) % 3);
            break;
        case BS_AUTORADIOBUTTON:
            CheckInGroup(*self);
            break;
        default:
            break;
        }
        Notify(*self, BN_CLICKED);
        return 0;
    }
    default:
        return 0;
    }
}

//
// Edit boxes.
//
LRESULT EditProc(WindowRecord& edit, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_SETTEXT:
        edit.text = TextOf(lParam);
        edit.selectionStart = edit.selectionEnd = static_cast<int>(edit.text.size());
        Manager().changed(edit.handle, Change::Text);
        Notify(edit, EN_CHANGE);
        return TRUE;
    case WM_SETFOCUS:
        Notify(edit, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        Notify(edit, EN_KILLFOCUS);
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
            std::transform(text.begin(), text.end(), text.begin(), [](char c) { return std::toupper(c); });
        edit.text = text;
        edit.selectionStart = edit.selectionEnd = static_cast<int>(text.size());
        Manager().changed(edit.handle, Change::Text);
        Notify(edit, EN_CHANGE);
        return 0;
    }
    default:
        return TextMessage(edit, msg, wParam, lParam);
    }
}

//
// Lines of list and combo boxes (the same rules, different message numbers).
//
struct LineMessages {
    UINT add, insert, remove, reset, setSelection, getSelection, getText, getTextLength, count, find, select;
    LRESULT error;
};

constexpr LineMessages listMessages{LB_ADDSTRING,  LB_INSERTSTRING, LB_DELETESTRING, LB_RESETCONTENT,
                                    LB_SETCURSEL,  LB_GETCURSEL,    LB_GETTEXT,      LB_GETTEXTLEN,
                                    LB_GETCOUNT,   LB_FINDSTRING,   LB_SELECTSTRING, LB_ERR};
constexpr LineMessages comboMessages{CB_ADDSTRING,  CB_INSERTSTRING, CB_DELETESTRING, CB_RESETCONTENT,
                                     CB_SETCURSEL,  CB_GETCURSEL,    CB_GETLBTEXT,    CB_GETLBTEXTLEN,
                                     CB_GETCOUNT,   CB_FINDSTRING,   CB_SELECTSTRING, CB_ERR};

bool Sorted(const WindowRecord& box)
{
    return box.control == ControlKind::ListBox ? (box.style & LBS_SORT) != 0 : (box.style & CBS_SORT) != 0;
}

bool HasEdit(const WindowRecord& box)
{
    return box.control == ControlKind::ComboBox && (box.style & CBS_TYPEMASK) != CBS_DROPDOWNLIST;
}

void Select(WindowRecord& box, int line)
{
    box.list.selection = line >= 0 && line < static_cast<int>(box.list.lines.size()) ? line : -1;
    if (HasEdit(box) && box.list.selection >= 0)
        box.text = box.list.lines[static_cast<std::size_t>(box.list.selection)];
    Manager().changed(box.handle, Change::State);
}

int FindLine(const WindowRecord& box, int after, const char* prefix)
{
    const std::string wanted = Lower(prefix);
    const int count = static_cast<int>(box.list.lines.size());
    for (int k = 1; k <= count; ++k) {
        const int line = (after + k + count) % count;
        if (Lower(box.list.lines[static_cast<std::size_t>(line)]).rfind(wanted, 0) == 0)
            return line;
    }
    return -1;
}

// Handles the line messages; false when msg is none of them.
bool LineProc(WindowRecord& box, const LineMessages& m, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    auto& lines = box.list.lines;
    const int count = static_cast<int>(lines.size());
    if (msg == m.add || msg == m.insert) {
        const std::string line = TextOf(lParam);
        int at = msg == m.insert ? Signed(wParam) : count;
        if (msg == m.add && Sorted(box))
            at = static_cast<int>(std::upper_bound(lines.begin(), lines.end(), line,
                                                   [](const std::string& a, const std::string& b) {
                                                       return Lower(a) < Lower(b);
                                                   }) - lines.begin());
        if (at < 0 || at > count)
            at = count;
        lines.insert(lines.begin() + at, line);
        if (box.list.selection >= at)
            ++box.list.selection;
        Manager().changed(box.handle, Change::State);
        result = at;
    } else if (msg == m.remove) {
        const int at = Signed(wParam);
        if (at < 0 || at >= count) {
            result = m.error;
            return true;
        }
        lines.erase(lines.begin() + at);
        if (box.list.selection == at)
            box.list.selection = -1;
        else if (box.list.selection > at)
            --box.list.selection;
        Manager().changed(box.handle, Change::State);
        result = static_cast<LRESULT>(lines.size());
    } else if (msg == m.reset) {
        lines.clear();
        box.list.selection = -1;
        Manager().changed(box.handle, Change::State);
        result = 0;
    } else if (msg == m.setSelection) {
        Select(box, Signed(wParam));
        result = box.list.selection >= 0 ? box.list.selection : m.error;
    } else if (msg == m.getSelection) {
        result = box.list.selection >= 0 ? box.list.selection : m.error;
    } else if (msg == m.getText || msg == m.getTextLength) {
        const int at = Signed(wParam);
        if (at < 0 || at >= count)
            result = m.error;
        else if (msg == m.getTextLength)
            result = static_cast<LRESULT>(lines[static_cast<std::size_t>(at)].size());
        else
            result = CopyLine(lines[static_cast<std::size_t>(at)], lParam);
    } else if (msg == m.count) {
        result = count;
    } else if (msg == m.find || msg == m.select) {
        const int line = FindLine(box, Signed(wParam), TextOf(lParam));
        if (line >= 0 && msg == m.select)
            Select(box, line);
        result = line >= 0 ? line : m.error;
    } else {
        return false;
    }
    return true;
}

LRESULT ListBoxProc(WindowRecord& list, UINT msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (LineProc(list, listMessages, msg, wParam, lParam, result))
        return result;
    const bool notifies = (list.style & LBS_NOTIFY) != 0;
    switch (msg) {
    case LB_GETTOPINDEX:
        return 0;
    case WM_SETFOCUS:
        if (notifies)
            Notify(list, LBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        if (notifies)
            Notify(list, LBN_KILLFOCUS);
        return 0;
    case IM_SELECT: {
        if (!list.enabled)
            return 0;
        const HWND handle = list.handle;
        Manager().setFocus(handle);
        WindowRecord* self = Manager().find(handle);
        if (!self)
            return 0;
        Select(*self, Signed(wParam));
        if (notifies)
            Notify(*self, LBN_SELCHANGE);
        if (lParam && (self = Manager().find(handle)) != nullptr && notifies)
            Notify(*self, LBN_DBLCLK);
        return 0;
    }
    default:
        return TextMessage(list, msg, wParam, lParam);
    }
}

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
        combo.text = TextOf(lParam);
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
        Notify(combo, CBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        Notify(combo, CBN_KILLFOCUS);
        return 0;
    case IM_DROPDOWN:
        if (!combo.enabled)
            return 0;
        Manager().setFocus(handle);
        if (WindowRecord* self = Manager().find(handle)) {
            self->dropped = wParam != 0;
            Manager().changed(handle, Change::State);
            Notify(*self, wParam ? CBN_DROPDOWN : CBN_CLOSEUP);
        }
        return 0;
    case IM_SELECT:
        if (!combo.enabled)
            return 0;
        Manager().setFocus(handle);
        if (WindowRecord* self = Manager().find(handle)) {
            Select(*self, Signed(wParam));
            Notify(*self, CBN_SELCHANGE);
        }
        return 0;
    case IM_TYPED: {
        if (combo.typed.empty() || !HasEdit(combo))
            return 0;
        combo.text = combo.typed.front();
        combo.typed.pop_front();
        Manager().changed(handle, Change::Text);
        Notify(combo, CBN_EDITCHANGE);
        return 0;
    }
    default:
        return 0;
    }
}

//
// Scroll bars: they report the user's action and move only when told.
//
LRESULT ScrollBarProc(WindowRecord& bar, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg != IM_SCROLL || !bar.enabled)
        return 0;
    const UINT message = (bar.style & SBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
    SendMessage(bar.parent, message, wParam, MAKELONG(static_cast<WORD>(lParam), bar.handle));
    return 0;
}

} // namespace

ControlKind ControlKindOf(const std::string& className)
{
    for (const ClassName& entry : classNames) {
        if (SameText(className, entry.name))
            return entry.kind;
    }
    return ControlKind::None;
}

void NotifyParent(const WindowRecord& control, WORD code)
{
    // A dialog that has ended has let go of its control objects; the focus
    // leaving its controls as it goes away is news to no one.
    const WindowRecord* parent = Manager().find(control.parent);
    if (parent && parent->kind == WindowKind::Dialog && parent->ended)
        return;
    SendMessage(control.parent, WM_COMMAND, static_cast<WPARAM>(control.id), MAKELONG(control.handle, code));
}

LRESULT ControlProc(WindowRecord& control, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == IM_FOCUS) {
        if (control.enabled)
            Manager().setFocus(control.handle);
        return 0;
    }
    switch (control.control) {
    case ControlKind::Button:
        if (msg == WM_SETTEXT || msg == WM_GETTEXT || msg == WM_GETTEXTLENGTH)
            return TextMessage(control, msg, wParam, lParam);
        return ButtonProc(control, msg, wParam, lParam);
    case ControlKind::Edit:
        return EditProc(control, msg, wParam, lParam);
    case ControlKind::ListBox:
        return ListBoxProc(control, msg, wParam, lParam);
    case ControlKind::ComboBox:
        return ComboBoxProc(control, msg, wParam, lParam);
    case ControlKind::ScrollBar:
        return ScrollBarProc(control, msg, wParam, lParam);
    case ControlKind::Static:
    case ControlKind::None:
        break;
    }
    return TextMessage(control, msg, wParam, lParam);
}

//
// Scroll bar state, set by the program.
//
namespace {
WindowRecord* ScrollBarOf(HWND hWnd, int nBar)
{
    WindowRecord* record = Manager().find(hWnd);
    return record && nBar == SB_CTL && record->control == ControlKind::ScrollBar ? record : nullptr;
}
} // namespace

void SetScrollRange(HWND hWnd, int nBar, int nMinPos, int nMaxPos, BOOL)
{
    WindowRecord* bar = ScrollBarOf(hWnd, nBar);
    if (!bar)
        return;
    bar->scroll.minimum = nMinPos;
    bar->scroll.maximum = std::max(nMinPos, nMaxPos);
    bar->scroll.position = std::clamp(bar->scroll.position, bar->scroll.minimum, bar->scroll.maximum);
    Manager().changed(hWnd, Change::State);
}

int SetScrollPos(HWND hWnd, int nBar, int nPos, BOOL)
{
    WindowRecord* bar = ScrollBarOf(hWnd, nBar);
    if (!bar)
        return 0;
    const int previous = bar->scroll.position;
    bar->scroll.position = std::clamp(nPos, bar->scroll.minimum, bar->scroll.maximum);
    Manager().changed(hWnd, Change::State);
    return previous;
}

int GetScrollPos(HWND hWnd, int nBar)
{
    WindowRecord* bar = ScrollBarOf(hWnd, nBar);
    return bar ? bar->scroll.position : 0;
}

void GetScrollRange(HWND hWnd, int nBar, int* lpMinPos, int* lpMaxPos)
{
    WindowRecord* bar = ScrollBarOf(hWnd, nBar);
    if (lpMinPos)
        *lpMinPos = bar ? bar->scroll.minimum : 0;
    if (lpMaxPos)
        *lpMaxPos = bar ? bar->scroll.maximum : 0;
}
