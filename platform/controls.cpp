// The built-in controls' one procedure, their class names and the notification of their parent; each kind has a file of its own.
#include "controls.h"

#include "letter_case.h"
#include "user.h"
#include "window_text.h"

namespace {

WindowManager& Manager() { return WindowManager::instance(); }

struct ClassName {
    const char* name;
    ControlKind kind;
};

constexpr ClassName classNames[] = {
    {"button", ControlKind::Button},   {"static", ControlKind::Static},     {"edit", ControlKind::Edit},
    {"listbox", ControlKind::ListBox}, {"combobox", ControlKind::ComboBox}, {"scrollbar", ControlKind::ScrollBar},
};

} // namespace

ControlKind ControlKindOf(const std::string& className)
{
    for (const ClassName& entry : classNames) {
        if (SameTextIgnoringCase(className, entry.name))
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

const char* MessageText(LPARAM lParam)
{
    const char* text = static_cast<const char*>(FarPointerTarget(lParam));
    return text ? text : "";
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
