// Modal dialogs built from templates, the dialog manager's default handling, and dialog items by id.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "backend.h"
#include "far_pointers.h"
#include "gdi.h"
#include "user.h"
#include "window_manager.h"
#include "window_text.h"

namespace {

WindowManager& Manager() { return WindowManager::instance(); }

enum class Modality { Modal, Modeless };

HWND CreateDialogWindow(const DialogTemplate& form, HWND owner, DialogProc proc, Modality modality)
{
    WindowRecord record;
    record.modeless = modality == Modality::Modeless;
    record.handle = Manager().allocateHandle();
    record.kind = WindowKind::Dialog;
    record.className = "#32770";
    record.style = form.style;
    record.text = form.caption;
    record.parent = owner;
    record.dialogProc = proc;
    record.templateName = form.name;
    const WindowRecord* ownerRecord = Manager().find(owner);
    const int left = (ownerRecord ? ownerRecord->frame.left : 0) + DialogUnitsToPixelsX(form.x);
    const int top = (ownerRecord ? ownerRecord->frame.top : 0) + DialogUnitsToPixelsY(form.y);
    const int menuBar = form.menu.empty() ? 0 : MENU_BAR_HEIGHT;
    record.frame = RECT{left, top, left + DialogUnitsToPixelsX(form.cx), top + DialogUnitsToPixelsY(form.cy) + menuBar};
    const HWND dialog = record.handle;
    Manager().add(std::move(record));
    if (!form.menu.empty())
        Manager().find(dialog)->menu = LoadMenu(0, form.menu.c_str());
    CurrentBackend().windowCreated(dialog);
    for (const ControlTemplate& control : form.controls) {
        CreateWindow(control.className.c_str(), control.text.c_str(), control.style, DialogUnitsToPixelsX(control.x),
                     DialogUnitsToPixelsY(control.y), DialogUnitsToPixelsX(control.cx),
                     DialogUnitsToPixelsY(control.cy), dialog, static_cast<HMENU>(control.id), 0, nullptr);
    }
    return dialog;
}

bool TakesTab(HWND child)
{
    const WindowRecord* control = Manager().find(child);
    return control && (control->style & WS_TABSTOP) && control->enabled && control->visible;
}

HWND FirstTabStop(HWND dialog)
{
    const WindowRecord* record = Manager().find(dialog);
    if (!record)
        return 0;
    for (HWND child : record->children) {
        if (TakesTab(child))
            return child;
    }
    return 0;
}

// The control Tab (or Shift+Tab) goes to from the focus: the next one that
// takes it in the template's order, round at the end; from the dialog
// itself, the first (or last) one. 0 when none takes it.
HWND NextTabStop(HWND dialog, bool backward)
{
    const WindowRecord* record = Manager().find(dialog);
    if (!record || record->children.empty())
        return 0;
    const std::vector<HWND>& children = record->children;
    const int count = static_cast<int>(children.size());
    const auto focused = std::find(children.begin(), children.end(), Manager().focus());
    const int from = focused != children.end() ? static_cast<int>(focused - children.begin()) : backward ? count : -1;
    for (int step = 1; step <= count; ++step) {
        const int at = ((from + (backward ? -step : step)) % count + count) % count;
        if (TakesTab(children[static_cast<std::size_t>(at)]))
            return children[static_cast<std::size_t>(at)];
    }
    return 0;
}

bool FocusIsIn(HWND dialog)
{
    const HWND focus = Manager().focus();
    return focus == dialog || GetParent(focus) == dialog;
}

// The id Enter stands for: the default push button's, else IDOK.
int DefaultButtonId(HWND dialog)
{
    const WindowRecord* record = Manager().find(dialog);
    if (!record)
        return IDOK;
    for (HWND child : record->children) {
        const WindowRecord* control = Manager().find(child);
        if (control && control->control == ControlKind::Button && (control->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
            return control->id;
    }
    return IDOK;
}

void PressKey(HWND dialog, WPARAM key)
{
    const int id = key == VK_RETURN ? DefaultButtonId(dialog) : key == VK_ESCAPE ? IDCANCEL : 0;
    if (id == 0)
        return;
    const HWND button = GetDlgItem(dialog, id);
    if (button && !IsWindowEnabled(button))
        return;
    SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(id), MAKELONG(button, BN_CLICKED));
}

// Runs the dialog's own loop until EndDialog; false when the quit message came instead.
bool RunModalLoop(HWND dialog)
{
    for (;;) {
        const WindowRecord* record = Manager().find(dialog);
        if (!record || record->ended)
            return true;
        MSG message;
        if (!GetMessage(&message, 0, 0, 0)) {
            PostQuitMessage(static_cast<int>(message.wParam));
            return false;
        }
        TranslateMessage(&message);
        DispatchMessage(&message);
    }
}

} // namespace

FARPROC MakeProcInstance(FARPROC lpProc, HINSTANCE)
{
    return lpProc;
}

void FreeProcInstance(FARPROC) {}

int DialogBox(HINSTANCE, LPCSTR lpTemplateName, HWND hWndParent, FARPROC lpDialogFunc)
{
    const DialogTemplate* form = lpTemplateName ? TheResources().dialog(lpTemplateName) : nullptr;
    if (!form || !lpDialogFunc)
        return -1;
    const std::string name = lpTemplateName;
    const HWND focusBefore = Manager().focus();
    const HWND dialog = CreateDialogWindow(*form, hWndParent, lpDialogFunc, Modality::Modal);
    Manager().pushDialog(dialog);
    CurrentBackend().dialogStarted(dialog, name);
    const bool ownerWasEnabled = hWndParent && IsWindowEnabled(hWndParent);
    if (ownerWasEnabled)
        EnableWindow(hWndParent, FALSE);

    const HWND first = FirstTabStop(dialog);
    const LRESULT wantsFocus = SendMessage(dialog, WM_INITDIALOG, first, 0);
    const WindowRecord* record = Manager().find(dialog);
    if (record && !record->ended) {
        ShowWindow(dialog, SW_SHOW);
        if (wantsFocus && first && !FocusIsIn(dialog))
            Manager().setFocus(first);
        RunModalLoop(dialog);
    }

    record = Manager().find(dialog);
    const int result = record && record->ended ? record->result : -1;
    const HMENU menu = record ? record->menu : 0;
    if (ownerWasEnabled)
        EnableWindow(hWndParent, TRUE);
    Manager().popDialog(dialog);
    Manager().setFocus(IsWindow(focusBefore) ? focusBefore : 0);
    DestroyWindow(dialog);
    if (menu)
        DestroyMenu(menu);
    CurrentBackend().dialogEnded(dialog, name, result);
    return result;
}

HWND CreateDialog(HINSTANCE, LPCSTR lpTemplateName, HWND hWndParent, FARPROC lpDialogFunc)
{
    const DialogTemplate* form = lpTemplateName ? TheResources().dialog(lpTemplateName) : nullptr;
    if (!form || !lpDialogFunc)
        return 0;
    const HWND dialog = CreateDialogWindow(*form, hWndParent, lpDialogFunc, Modality::Modeless);
    CurrentBackend().dialogStarted(dialog, lpTemplateName);
    const HWND first = FirstTabStop(dialog);
    const LRESULT wantsFocus = SendMessage(dialog, WM_INITDIALOG, first, 0);
    if (!IsWindow(dialog))
        return 0;   // it ended itself at once
    ShowWindow(dialog, SW_SHOW);
    if (!FocusIsIn(dialog))
        Manager().setFocus(wantsFocus && first ? first : dialog);
    return dialog;
}

void EndDialog(HWND hDlg, int nResult)
{
    WindowRecord* record = Manager().find(hDlg);
    if (!record || record->kind != WindowKind::Dialog)
        return;
    record->ended = true;
    record->result = nResult;
    ShowWindow(hDlg, SW_HIDE);
}

LRESULT DefDlgProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam)
{
    WindowRecord* record = Manager().find(hDlg);
    if (!record)
        return 0;
    switch (msg) {
    case IM_KEY:
        if (wParam == VK_TAB) {
            if (const HWND next = NextTabStop(hDlg, lParam != 0))
                Manager().setFocus(next);
        } else {
            PressKey(hDlg, wParam);
        }
        return 0;
    case IM_CLOSE:
        return SendMessage(hDlg, WM_CLOSE, 0, 0);
    case IM_FOCUS:
        Manager().setFocus(hDlg);
        return 0;
    default:
        break;
    }
    if (record->dialogProc && record->dialogProc(hDlg, msg, wParam, lParam))
        return TRUE;
    if ((record = Manager().find(hDlg)) == nullptr)
        return FALSE;
    switch (msg) {
    case WM_CLOSE:
        SendMessage(hDlg, WM_COMMAND, IDCANCEL, MAKELONG(GetDlgItem(hDlg, IDCANCEL), BN_CLICKED));
        return TRUE;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(hDlg, &ps);
        EndPaint(hDlg, &ps);
        return FALSE;
    }
    case WM_SETTEXT:
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
        return TextMessage(*record, msg, wParam, lParam);
    default:
        return FALSE;
    }
}

HWND GetDlgItem(HWND hDlg, int nIDDlgItem)
{
    const WindowRecord* record = Manager().find(hDlg);
    if (!record)
        return 0;
    for (HWND child : record->children) {
        const WindowRecord* control = Manager().find(child);
        if (control && control->id == nIDDlgItem)
            return child;
    }
    return 0;
}

int GetDlgCtrlID(HWND hWnd)
{
    const WindowRecord* record = Manager().find(hWnd);
    return record ? record->id : 0;
}

LONG SendDlgItemMessage(HWND hDlg, int nIDDlgItem, UINT msg, WPARAM wParam, LPARAM lParam)
{
    const HWND control = GetDlgItem(hDlg, nIDDlgItem);
    return control ? SendMessage(control, msg, wParam, lParam) : 0;
}

LONG SendDlgItemMessage(HWND hDlg, int nIDDlgItem, UINT msg, WPARAM wParam, const char* lParam)
{
    const FarPointerScope scope;
    return SendDlgItemMessage(hDlg, nIDDlgItem, msg, wParam, FarPointer(lParam));
}

LONG SendDlgItemMessage(HWND hDlg, int nIDDlgItem, UINT msg, WPARAM wParam, char* lParam)
{
    const FarPointerScope scope;
    return SendDlgItemMessage(hDlg, nIDDlgItem, msg, wParam, FarPointer(lParam));
}

void CheckRadioButton(HWND hDlg, int nIDFirstButton, int nIDLastButton, int nIDCheckButton)
{
    for (int id = nIDFirstButton; id <= nIDLastButton; ++id) {
        if (const HWND button = GetDlgItem(hDlg, id))
            SendMessage(button, BM_SETCHECK, id == nIDCheckButton ? 1 : 0, 0);
    }
}

void CheckDlgButton(HWND hDlg, int nIDButton, UINT uCheck)
{
    SendDlgItemMessage(hDlg, nIDButton, BM_SETCHECK, uCheck, 0);
}

UINT IsDlgButtonChecked(HWND hDlg, int nIDButton)
{
    return static_cast<UINT>(SendDlgItemMessage(hDlg, nIDButton, BM_GETCHECK, 0, 0));
}

int GetDlgItemText(HWND hDlg, int nIDDlgItem, LPSTR lpString, int nMaxCount)
{
    if (!lpString || nMaxCount <= 0)
        return 0;
    lpString[0] = '\0';
    const FarPointerScope scope;
    return static_cast<int>(
        SendDlgItemMessage(hDlg, nIDDlgItem, WM_GETTEXT, static_cast<WPARAM>(nMaxCount), FarPointer(lpString)));
}

void SetDlgItemText(HWND hDlg, int nIDDlgItem, LPCSTR lpString)
{
    const FarPointerScope scope;
    SendDlgItemMessage(hDlg, nIDDlgItem, WM_SETTEXT, 0, FarPointer(lpString ? lpString : ""));
}

UINT GetDlgItemInt(HWND hDlg, int nIDDlgItem, BOOL* lpTranslated, BOOL bSigned)
{
    char text[64];
    GetDlgItemText(hDlg, nIDDlgItem, text, sizeof text);
    char* end = nullptr;
    const char* start = text;
    while (*start == ' ')
        ++start;
    const long value = std::strtol(start, &end, 10);
    const bool ok = end != start && *end == '\0' && (bSigned || value >= 0) && value <= 0xFFFF && value >= -0x8000;
    if (lpTranslated)
        *lpTranslated = ok ? TRUE : FALSE;
    return ok ? static_cast<UINT>(value) : 0;
}

void SetDlgItemInt(HWND hDlg, int nIDDlgItem, UINT uValue, BOOL bSigned)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d", bSigned ? static_cast<int>(static_cast<short>(uValue)) : static_cast<int>(uValue));
    SetDlgItemText(hDlg, nIDDlgItem, text);
}

void MapDialogRect(HWND, RECT* lpRect)
{
    if (!lpRect)
        return;
    lpRect->left = DialogUnitsToPixelsX(lpRect->left);
    lpRect->right = DialogUnitsToPixelsX(lpRect->right);
    lpRect->top = DialogUnitsToPixelsY(lpRect->top);
    lpRect->bottom = DialogUnitsToPixelsY(lpRect->bottom);
}
