// List boxes, and the lines they share with the lists of combo boxes: adding, sorting, finding, selecting, deleting.
#include <algorithm>
#include <cstring>

#include "controls.h"
#include "letter_case.h"
#include "user.h"
#include "window_text.h"

namespace {

WindowManager& Manager() { return WindowManager::instance(); }

using Change = WindowManager::Change;

constexpr LineMessages listMessages{LB_ADDSTRING,  LB_INSERTSTRING, LB_DELETESTRING, LB_RESETCONTENT,
                                    LB_SETCURSEL,  LB_GETCURSEL,    LB_GETTEXT,      LB_GETTEXTLEN,
                                    LB_GETCOUNT,   LB_FINDSTRING,   LB_SELECTSTRING, LB_ERR};

// Copies a line into a program buffer that the classic list messages assume large enough.
LRESULT CopyLine(const std::string& line, LPARAM buffer)
{
    char* out = static_cast<char*>(FarPointerTarget(buffer));
    if (!out)
        return -1;
    std::memcpy(out, line.c_str(), line.size() + 1);
    return static_cast<LRESULT>(line.size());
}

bool Sorted(const WindowRecord& box)
{
    return box.control == ControlKind::ListBox ? (box.style & LBS_SORT) != 0 : (box.style & CBS_SORT) != 0;
}

// The first line after the line "after" that starts with prefix, case ignored, going round; -1 when none does.
int FindLine(const WindowRecord& box, int after, const char* prefix)
{
    const int count = static_cast<int>(box.list.lines.size());
    for (int k = 1; k <= count; ++k) {
        const int line = (after + k + count) % count;
        if (StartsWithIgnoringCase(box.list.lines[static_cast<std::size_t>(line)], prefix))
            return line;
    }
    return -1;
}

} // namespace

void SelectLine(WindowRecord& box, int line)
{
    box.list.selection = line >= 0 && line < static_cast<int>(box.list.lines.size()) ? line : -1;
    if (HasEdit(box) && box.list.selection >= 0)
        box.text = box.list.lines[static_cast<std::size_t>(box.list.selection)];
    Manager().changed(box.handle, Change::State);
}

bool LineProc(WindowRecord& box, const LineMessages& m, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    auto& lines = box.list.lines;
    const int count = static_cast<int>(lines.size());
    if (msg == m.add || msg == m.insert) {
        const std::string line = MessageText(lParam);
        int at = msg == m.insert ? SignedParam(wParam) : count;
        if (msg == m.add && Sorted(box))
            at = static_cast<int>(std::upper_bound(lines.begin(), lines.end(), line,
                                                   [](const std::string& a, const std::string& b) {
                                                       return LessIgnoringCase(a, b);
                                                   }) - lines.begin());
        if (at < 0 || at > count)
            at = count;
        lines.insert(lines.begin() + at, line);
        if (box.list.selection >= at)
            ++box.list.selection;
        Manager().changed(box.handle, Change::State);
        result = at;
    } else if (msg == m.remove) {
        const int at = SignedParam(wParam);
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
        SelectLine(box, SignedParam(wParam));
        result = box.list.selection >= 0 ? box.list.selection : m.error;
    } else if (msg == m.getSelection) {
        result = box.list.selection >= 0 ? box.list.selection : m.error;
    } else if (msg == m.getText || msg == m.getTextLength) {
        const int at = SignedParam(wParam);
        if (at < 0 || at >= count)
            result = m.error;
        else if (msg == m.getTextLength)
            result = static_cast<LRESULT>(lines[static_cast<std::size_t>(at)].size());
        else
            result = CopyLine(lines[static_cast<std::size_t>(at)], lParam);
    } else if (msg == m.count) {
        result = count;
    } else if (msg == m.find || msg == m.select) {
        const int line = FindLine(box, SignedParam(wParam), MessageText(lParam));
        if (line >= 0 && msg == m.select)
            SelectLine(box, line);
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
    case LB_SETTABSTOPS: {
        if ((list.style & LBS_USETABSTOPS) == 0)
            return FALSE;
        const int* stops = static_cast<const int*>(FarPointerTarget(lParam));
        list.list.tabStops.assign(stops, stops ? stops + wParam : stops);
        Manager().changed(list.handle, Change::State);
        return TRUE;
    }
    case WM_SETFOCUS:
        if (notifies)
            NotifyParent(list, LBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        if (notifies)
            NotifyParent(list, LBN_KILLFOCUS);
        return 0;
    case IM_SELECT: {
        if (!list.enabled)
            return 0;
        const HWND handle = list.handle;
        Manager().setFocus(handle);
        WindowRecord* self = Manager().find(handle);
        if (!self)
            return 0;
        SelectLine(*self, SignedParam(wParam));
        if (notifies)
            NotifyParent(*self, LBN_SELCHANGE);
        if (lParam && (self = Manager().find(handle)) != nullptr && notifies)
            NotifyParent(*self, LBN_DBLCLK);
        return 0;
    }
    default:
        return TextMessage(list, msg, wParam, lParam);
    }
}
