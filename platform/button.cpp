// Buttons: push buttons, check boxes, radio buttons and group boxes; only the automatic kinds change their own check.
#include <algorithm>

#include "controls.h"
#include "user.h"

namespace {

WindowManager& Manager() { return WindowManager::instance(); }

using Change = WindowManager::Change;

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
void CheckInGroup(const WindowRecord& button)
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

} // namespace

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
        NotifyParent(*self, BN_CLICKED);
        return 0;
    }
    default:
        return 0;
    }
}
