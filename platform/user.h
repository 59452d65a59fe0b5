// The USER services the program calls: window classes and windows, messages, dialogs, controls, menus, focus, help.
#pragma once
#include "win16.h"

using WindowProc = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using DialogProc = BOOL (*)(HWND, UINT, WPARAM, LPARAM);
using FARPROC = DialogProc;   // a callable instance of a dialog procedure

struct WNDCLASS {
    UINT style;
    WindowProc lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;           // extra bytes per window, read and written with Get/SetWindowLong
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
};

// What WM_CREATE carries: lParam is a far pointer (see FarPointer) to this record.
struct CREATESTRUCT {
    void* lpCreateParams;     // the creation parameter given to CreateWindow
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy, cx, y, x;
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
};

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};

//
// Far pointers. LPARAM is 32 bits, as it was, so a message that carries a
// pointer carries a token for it: FarPointer makes one, valid until the
// message being handled when it was made is done (a token made for a
// SendMessage lives through it), and FarPointerTarget gives the pointer
// back; 0 stands for the null pointer, and so does a token past its time.
//
LPARAM FarPointer(const void* pointer);
void* FarPointerTarget(LPARAM token);

//
// Classes and windows.
//
// 0 when the class is already registered or the record is incomplete.
WORD RegisterClass(const WNDCLASS* lpWndClass);
// Creates a window of a registered class; WM_CREATE reaches its procedure
// before this returns. 0 when the class is unknown or WM_CREATE answered -1.
HWND CreateWindow(LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int x, int y, int nWidth, int nHeight,
                  HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, void* lpParam);
BOOL DestroyWindow(HWND hWnd);
BOOL ShowWindow(HWND hWnd, int nCmdShow);
void UpdateWindow(HWND hWnd);
BOOL IsWindow(HWND hWnd);
LRESULT DefWindowProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Extra bytes: offsets outside the class's cbWndExtra give 0 and change nothing.
LONG GetWindowLong(HWND hWnd, int nIndex);
LONG SetWindowLong(HWND hWnd, int nIndex, LONG dwNewLong);
void SetWindowText(HWND hWnd, LPCSTR lpString);
int GetWindowText(HWND hWnd, LPSTR lpString, int nMaxCount);
BOOL EnableWindow(HWND hWnd, BOOL bEnable);
BOOL IsWindowEnabled(HWND hWnd);
HWND GetParent(HWND hWnd);
void GetClientRect(HWND hWnd, RECT* lpRect);
void InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase);

//
// Messages.
//
BOOL GetMessage(MSG* lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax);
BOOL TranslateMessage(const MSG* lpMsg);
LONG DispatchMessage(const MSG* lpMsg);
BOOL PostMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int nExitCode);
// User actions. A click, a keystroke (one change of an edit box's text), a
// list or combo box choice, a menu command, Enter or Escape, a close box or
// a right click is one action; so is a scroll bar's run of actions up to
// its SB_ENDSCROLL (one move of a slider). The loops number them 1, 2, ...
// as they take them from the queue.
// The action whose handling is under way (while a dialog it opened runs,
// that dialog's own actions in turn); 0 while the program handles none.
DWORD GetUserAction();
// hook is called each time one of the program's message loops is about to
// take its next message while no action is half done (a slider still held):
// so after each action's handling and before the next. nullptr: none.
void SetUserActionDoneHook(void (*hook)());
LRESULT SendMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT SendMessage(HWND hWnd, UINT msg, WPARAM wParam, const char* lParam);   // a text as far pointer
LRESULT SendMessage(HWND hWnd, UINT msg, WPARAM wParam, char* lParam);

//
// Dialogs.
//
FARPROC MakeProcInstance(FARPROC lpProc, HINSTANCE hInstance);
void FreeProcInstance(FARPROC lpProc);
// Runs the dialog of the named template (matched without regard to case)
// owned by hWndParent, which is disabled meanwhile; returns the value given
// to EndDialog, or -1 when the template is missing.
int DialogBox(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent, FARPROC lpDialogFunc);
void EndDialog(HWND hDlg, int nResult);
// A modeless dialog of the named template owned by hWndParent, which stays
// enabled: WM_INITDIALOG, then it shows, takes the focus, and runs in
// whatever message loop runs; DestroyWindow ends it, and so does the end of
// its owner. 0 when the template or the procedure is missing.
HWND CreateDialog(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent, FARPROC lpDialogFunc);
LRESULT DefDlgProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam);
HWND GetDlgItem(HWND hDlg, int nIDDlgItem);
// Dialog units of hDlg's template to pixels of its client area, in place.
void MapDialogRect(HWND hDlg, RECT* lpRect);
int GetDlgCtrlID(HWND hWnd);
LONG SendDlgItemMessage(HWND hDlg, int nIDDlgItem, UINT msg, WPARAM wParam, LPARAM lParam);
LONG SendDlgItemMessage(HWND hDlg, int nIDDlgItem, UINT msg, WPARAM wParam, const char* lParam);
LONG SendDlgItemMessage(HWND hDlg, int nIDDlgItem, UINT msg, WPARAM wParam, char* lParam);
void CheckRadioButton(HWND hDlg, int nIDFirstButton, int nIDLastButton, int nIDCheckButton);
void CheckDlgButton(HWND hDlg, int nIDButton, UINT uCheck);
UINT IsDlgButtonChecked(HWND hDlg, int nIDButton);
int GetDlgItemText(HWND hDlg, int nIDDlgItem, LPSTR lpString, int nMaxCount);
void SetDlgItemText(HWND hDlg, int nIDDlgItem, LPCSTR lpString);
UINT GetDlgItemInt(HWND hDlg, int nIDDlgItem, BOOL* lpTranslated, BOOL bSigned);
void SetDlgItemInt(HWND hDlg, int nIDDlgItem, UINT uValue, BOOL bSigned);

//
// Scroll bars (SB_CTL on a scroll-bar control; SB_HORZ / SB_VERT are not kept).
//
void SetScrollRange(HWND hWnd, int nBar, int nMinPos, int nMaxPos, BOOL bRedraw);
int SetScrollPos(HWND hWnd, int nBar, int nPos, BOOL bRedraw);   // the previous position
int GetScrollPos(HWND hWnd, int nBar);
void GetScrollRange(HWND hWnd, int nBar, int* lpMinPos, int* lpMaxPos);

//
// Focus, activation, cursors and icons.
//
HWND SetFocus(HWND hWnd);   // the window that had the focus
HWND GetFocus();
HWND GetActiveWindow();
HCURSOR LoadCursor(HINSTANCE hInstance, LPCSTR lpCursorName);
HCURSOR SetCursor(HCURSOR hCursor);
HICON LoadIcon(HINSTANCE hInstance, LPCSTR lpIconName);

//
// Menus.
//
HMENU LoadMenu(HINSTANCE hInstance, LPCSTR lpMenuName);   // 0 when there is no such menu
HMENU GetMenu(HWND hWnd);
BOOL SetMenu(HWND hWnd, HMENU hMenu);
BOOL DestroyMenu(HMENU hMenu);
BOOL EnableMenuItem(HMENU hMenu, UINT uIDEnableItem, UINT uEnable);
BOOL CheckMenuItem(HMENU hMenu, UINT uIDCheckItem, UINT uCheck);
// Puts a new item (MF_STRING with its text, or MF_SEPARATOR; MF_GRAYED
// for one that cannot be chosen) before the item with the command id
// uPosition, wherever in the menu's popups it stands (MF_BYCOMMAND), or at
// that place of the menu itself (MF_BYPOSITION; past the end: at the end).
// FALSE, changing nothing, when there is no such item or menu.
BOOL InsertMenu(HMENU hMenu, UINT uPosition, UINT uFlags, UINT uIDNewItem, LPCSTR lpNewItem);
void DrawMenuBar(HWND hWnd);

//
// Directory lists of dialogs. Paths accept "\" and "/"; what goes back to
// the program uses "/".
//
// Lists the files matching the file part of lpPathSpec in list box
// nIDListBox (several patterns separated by ";", "*.VCE;*.syx", list the
// files matching any of them), with "[..]" and "[subdir]" entries when uFileType has
// DDL_DIRECTORY (drives exist nowhere here, so DDL_DRIVES adds none); a
// directory part in lpPathSpec becomes the current directory first and is
// taken out of lpPathSpec. The current directory goes into nIDStaticPath
// (if not 0). 0 when the directory cannot be entered (nothing changes then).
int DlgDirList(HWND hDlg, LPSTR lpPathSpec, int nIDListBox, int nIDStaticPath, UINT uFileType);
// Copies the selected entry of the list (at most 128 bytes with the
// terminator) to lpString: a directory as "name/", a file as its name.
// TRUE for a directory, FALSE for a file or no selection (lpString empty).
BOOL DlgDirSelect(HWND hDlg, LPSTR lpString, int nIDListBox);

//
// Text.
//
// printf-style formatting into lpOut (at most 1024 characters and the terminator); the count written.
int wsprintf(LPSTR lpOut, LPCSTR lpFmt, ...);
LPSTR AnsiPrev(LPCSTR lpchStart, LPCSTR lpchCurrentChar);
LPSTR AnsiNext(LPCSTR lpchCurrentChar);

//
// Help: opens the named help file's index (the HTML page of that name in
// the program's resources) in the user's browser. FALSE when it cannot.
//
BOOL WinHelp(HWND hWndMain, LPCSTR lpszHelp, UINT uCommand, DWORD dwData);
