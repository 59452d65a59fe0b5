// Window classes, windows, their texts and extra bytes, the message queue and message delivery.
#include <cstring>
#include <string>
#include <vector>

#include "backend.h"
#include "controls.h"
#include "far_pointers.h"
#include "gdi.h"
#include "user.h"
#include "window_manager.h"
#include "window_text.h"

namespace {

WindowManager& Manager() { return WindowManager::instance(); }

// Copies a window's text into a program buffer of size bytes; the length copied.
LRESULT CopyText(const std::string& text, WPARAM size, LPARAM buffer)
{
    char* out = static_cast<char*>(FarPointerTarget(buffer));
    if (!out || size == 0)
        return 0;
    const std::size_t count = std::min<std::size_t>(text.size(), size - 1u);
    std::memcpy(out, text.data(), count);
    out[count] = '\0';
    return static_cast<LRESULT>(count);
}

} // namespace

// Sets or reads the plain text of any window (default handling of WM_SETTEXT and WM_GETTEXT).
LRESULT TextMessage(WindowRecord& record, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_SETTEXT: {
        const char* text = static_cast<const char*>(FarPointerTarget(lParam));
        record.text = text ? text : "";
        Manager().changed(record.handle, WindowManager::Change::Text);
        return TRUE;
    }
    case WM_GETTEXT:
        return CopyText(record.text, wParam, lParam);
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(record.text.size());
    default:
        return 0;
    }
}

LRESULT DefWindowProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    WindowRecord* record = Manager().find(hWnd);
    if (!record)
        return 0;
    switch (msg) {
    case WM_SETTEXT:
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
        return TextMessage(*record, msg, wParam, lParam);
    case WM_NCCREATE:
        return TRUE;
    case WM_CLOSE:
        DestroyWindow(hWnd);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(hWnd, &ps);
        EndPaint(hWnd, &ps);
        return 0;
    }
    case IM_CLOSE:
        SendMessage(hWnd, WM_CLOSE, 0, 0);
        return 0;
    case IM_FOCUS:
        Manager().setFocus(hWnd);
        return 0;
    default:
        return 0;
    }
}

LRESULT SendMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    const FarPointerScope tokensOfThisMessage;
    WindowRecord* record = Manager().find(hWnd);
    if (!record)
        return 0;
    switch (record->kind) {
    case WindowKind::Control:
        return ControlProc(*record, msg, wParam, lParam);
    case WindowKind::Dialog:
        return DefDlgProc(hWnd, msg, wParam, lParam);
    case WindowKind::TopLevel:
        break;
    }
    if (msg == IM_CLOSE || msg == IM_FOCUS || !record->windowProc)
        return DefWindowProc(hWnd, msg, wParam, lParam);
    return record->windowProc(hWnd, msg, wParam, lParam);
}

LRESULT SendMessage(HWND hWnd, UINT msg, WPARAM wParam, const char* lParam)
{
    const FarPointerScope scope;
    return SendMessage(hWnd, msg, wParam, FarPointer(lParam));
}

LRESULT SendMessage(HWND hWnd, UINT msg, WPARAM wParam, char* lParam)
{
    const FarPointerScope scope;
    return SendMessage(hWnd, msg, wParam, FarPointer(lParam));
}

WORD RegisterClass(const WNDCLASS* lpWndClass)
{
    static WORD atom = 0xC000;
    if (!lpWndClass || !Manager().registerClass(*lpWndClass))
        return 0;
    return ++atom;
}

HWND CreateWindow(LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int x, int y, int nWidth, int nHeight,
                  HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, void* lpParam)
{
    if (!lpClassName)
        return 0;
    WindowRecord record;
    const ControlKind control = ControlKindOf(lpClassName);
    const WindowManager::ClassRecord* windowClass = Manager().findClass(lpClassName);
    if (control == ControlKind::None && !windowClass)
        return 0;
    record.handle = Manager().allocateHandle();
    record.className = lpClassName;
    record.style = dwStyle;
    record.text = lpWindowName ? lpWindowName : "";
    record.parent = hWndParent;
    if (control != ControlKind::None) {
        record.kind = WindowKind::Control;
        record.control = control;
        record.id = static_cast<int>(static_cast<short>(hMenu));
        record.visible = (dwStyle & WS_VISIBLE) != 0;
    } else {
        record.kind = WindowKind::TopLevel;
        record.windowProc = windowClass->wc.lpfnWndProc;
        record.classStyle = windowClass->wc.style;
        record.extra.assign(static_cast<std::size_t>(std::max(0, windowClass->wc.cbWndExtra)), 0);
        record.menu = hMenu;
        if (x == CW_USEDEFAULT)
            x = 40, y = 40;
        if (nWidth == CW_USEDEFAULT)
            nWidth = 640, nHeight = 420;
    }
    record.enabled = (dwStyle & WS_DISABLED) == 0;
    record.frame = RECT{x, y, x + nWidth, y + nHeight};
    const HWND handle = record.handle;
    Manager().add(std::move(record));
    CurrentBackend().windowCreated(handle);

    if (control != ControlKind::None)
        return handle;
    CREATESTRUCT create{lpParam, hInstance, hMenu, hWndParent, nHeight, nWidth, y, x,
                        static_cast<LONG>(dwStyle), lpWindowName, lpClassName};
    const FarPointerScope scope;
    // As on the classic system the window hears of its creation twice: the
    // non-client part first (a window procedure usually leaves that to
    // DefWindowProc), then WM_CREATE.
    if (!SendMessage(handle, WM_NCCREATE, 0, FarPointer(&create))) {
        DestroyWindow(handle);
        return 0;
    }
    if (SendMessage(handle, WM_CREATE, 0, FarPointer(&create)) == -1) {
        DestroyWindow(handle);
        return 0;
    }
    return handle;
}

BOOL DestroyWindow(HWND hWnd)
{
    WindowRecord* record = Manager().find(hWnd);
    if (!record)
        return FALSE;
    if (Manager().focus() == hWnd)
        Manager().setFocus(0);
    // The modeless dialogs it owns go first, as its controls go after it.
    for (HWND owned : Manager().windows()) {
        const WindowRecord* other = Manager().find(owned);
        if (other && other->modeless && other->parent == hWnd)
            DestroyWindow(owned);
    }
    SendMessage(hWnd, WM_DESTROY, 0, 0);
    if ((record = Manager().find(hWnd)) == nullptr)
        return TRUE;
    const std::vector<HWND> children = record->children;
    for (HWND child : children)
        DestroyWindow(child);
    const bool modeless = record->modeless;
    const std::string name = record->templateName;
    CurrentBackend().windowDestroyed(hWnd);
    Manager().remove(hWnd);
    if (modeless) {
        CurrentBackend().dialogEnded(hWnd, name, 0);
        if (!Manager().focus())
            Manager().setFocus(Manager().active());   // back to the window it stood beside
    }
    return TRUE;
}

BOOL IsWindow(HWND hWnd)
{
    return Manager().find(hWnd) ? TRUE : FALSE;
}

BOOL ShowWindow(HWND hWnd, int nCmdShow)
{
    WindowRecord* record = Manager().find(hWnd);
    if (!record)
        return FALSE;
    const bool before = record->visible;
    record->visible = nCmdShow != SW_HIDE;
    if (record->visible != before) {
        if (record->visible)
            Manager().invalidate(hWnd, true);
        Manager().changed(hWnd, WindowManager::Change::Visible);
    }
    return before ? TRUE : FALSE;
}

void UpdateWindow(HWND hWnd)
{
    WindowRecord* record = Manager().find(hWnd);
    if (!record || !record->needsPaint)
        return;
    Manager().erase(hWnd);
    SendMessage(hWnd, WM_PAINT, 0, 0);
    Manager().validate(hWnd);
}

LONG GetWindowLong(HWND hWnd, int nIndex)
{
    WindowRecord* record = Manager().find(hWnd);
    if (!record || nIndex < 0 || static_cast<std::size_t>(nIndex) + 4 > record->extra.size())
        return 0;
    LONG value;
    std::memcpy(&value, record->extra.data() + nIndex, sizeof value);
    return value;
}

LONG SetWindowLong(HWND hWnd, int nIndex, LONG dwNewLong)
{
    WindowRecord* record = Manager().find(hWnd);
    if (!record || nIndex < 0 || static_cast<std::size_t>(nIndex) + 4 > record->extra.size())
        return 0;
    const LONG previous = GetWindowLong(hWnd, nIndex);
    std::memcpy(record->extra.data() + nIndex, &dwNewLong, sizeof dwNewLong);
    return previous;
}

void SetWindowText(HWND hWnd, LPCSTR lpString)
{
    const FarPointerScope scope;
    SendMessage(hWnd, WM_SETTEXT, 0, FarPointer(lpString ? lpString : ""));
}

int GetWindowText(HWND hWnd, LPSTR lpString, int nMaxCount)
{
    if (!lpString || nMaxCount <= 0)
        return 0;
    lpString[0] = '\0';
    const FarPointerScope scope;
    return static_cast<int>(SendMessage(hWnd, WM_GETTEXT, static_cast<WPARAM>(nMaxCount), FarPointer(lpString)));
}

BOOL EnableWindow(HWND hWnd, BOOL bEnable)
{
    WindowRecord* record = Manager().find(hWnd);
    if (!record)
        return FALSE;
    const bool wasDisabled = !record->enabled;
    record->enabled = bEnable != FALSE;
    if (record->enabled == wasDisabled) {
        Manager().changed(hWnd, WindowManager::Change::Enabled);
        SendMessage(hWnd, WM_ENABLE, static_cast<WPARAM>(bEnable ? 1 : 0), 0);
    }
    return wasDisabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hWnd)
{
    WindowRecord* record = Manager().find(hWnd);
    return record && record->enabled ? TRUE : FALSE;
}

HWND GetParent(HWND hWnd)
{
    WindowRecord* record = Manager().find(hWnd);
    return record ? record->parent : 0;
}

void GetClientRect(HWND hWnd, RECT* lpRect)
{
    if (!lpRect)
        return;
    *lpRect = RECT{0, 0, 0, 0};
    WindowRecord* record = Manager().find(hWnd);
    if (!record)
        return;
    const int menuBar = record->menu && record->kind != WindowKind::Control ? MENU_BAR_HEIGHT : 0;
    lpRect->right = record->frame.right - record->frame.left;
    lpRect->bottom = std::max(0, record->frame.bottom - record->frame.top - menuBar);
}

void InvalidateRect(HWND hWnd, const RECT*, BOOL bErase)
{
    Manager().invalidate(hWnd, bErase != FALSE);
}

BOOL GetMessage(MSG* lpMsg, HWND, UINT, UINT)
{
    MSG message{};
    const bool more = Manager().next(message);
    if (lpMsg)
        *lpMsg = message;
    return more ? TRUE : FALSE;
}

BOOL TranslateMessage(const MSG*)
{
    return FALSE;
}

LONG DispatchMessage(const MSG* lpMsg)
{
    const DWORD action = lpMsg ? Manager().takeActionOf(*lpMsg) : 0;
    if (!lpMsg || !IsWindow(lpMsg->hwnd))
        return 0;
    if (action != 0) {
        // The action is under way while its message is handled, inner loops included.
        const DWORD outer = Manager().action();
        Manager().setAction(action);
        const LONG result = SendMessage(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
        Manager().setAction(outer);
        return result;
    }
    if (lpMsg->message != WM_PAINT)
        return SendMessage(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
    Manager().erase(lpMsg->hwnd);
    const LONG result = SendMessage(lpMsg->hwnd, WM_PAINT, 0, 0);
    // A procedure that leaves its window invalid would be asked to paint for ever.
    Manager().validate(lpMsg->hwnd);
    return result;
}

BOOL PostMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    Manager().post(MSG{hWnd, msg, wParam, lParam, 0, {0, 0}});
    return TRUE;
}

void PostQuitMessage(int nExitCode)
{
    Manager().postQuit(nExitCode);
}

DWORD GetUserAction()
{
    return Manager().action();
}

void SetUserActionDoneHook(void (*hook)())
{
    Manager().setActionDoneHook(hook);
}

HWND SetFocus(HWND hWnd)
{
    return Manager().setFocus(hWnd);
}

HWND GetFocus()
{
    return Manager().focus();
}

HWND GetActiveWindow()
{
    return Manager().active();
}

namespace {
constexpr HCURSOR ARROW_CURSOR = 1;
constexpr HCURSOR WAIT_CURSOR = 2;
HCURSOR currentCursor = ARROW_CURSOR;
} // namespace

HCURSOR LoadCursor(HINSTANCE, LPCSTR lpCursorName)
{
    if (lpCursorName == IDC_WAIT)
        return WAIT_CURSOR;
    return ARROW_CURSOR;
}

HCURSOR SetCursor(HCURSOR hCursor)
{
    const HCURSOR previous = currentCursor;
    currentCursor = hCursor;
    if (hCursor != previous)
        CurrentBackend().setBusy(hCursor == WAIT_CURSOR);
    return previous;
}
