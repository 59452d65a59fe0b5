// The application frame: instance data and message loop, windows owned by objects, the window procedure that routes to them.
#pragma once
#include "gdi.h"
#include "user.h"

// The running instance, as the entry function received it.
class Main {
public:
    static HINSTANCE hInstance;
    static HINSTANCE hPrevInstance;   // an earlier instance still running, 0 for the first
    static LPSTR lpszCmdLine;         // kept, never interpreted
    static short nCmdShow;            // how the main window is shown first

    // Runs until the quit message and returns its code.
    static int MessageLoop();
};

// A window owned by an object; the window's messages reach WndProc. The
// library has no window of its own: the application derives its main window
// from Window, registers its window class with WNDPROC as the procedure and
// passes the object as CreateWindow's creation data; from then on WNDPROC
// calls the object's WndProc (the program's main window is in editor/tx81z.h).
class Window {
public:
    HWND GetHandle() const;
    void Show(int nCmdShow);
    void Update();
    virtual LONG WndProc(UINT iMessage, WPARAM wParam, LPARAM lParam) = 0;

    static char szTitle[60];   // the main window's caption

protected:
    ~Window() = default;   // objects are never deleted through a Window pointer
    HWND hWnd = 0;         // set when CreateWindow has returned
};

// The window procedure of an application's window class: routes each message
// to the window's object.
LRESULT WNDPROC(HWND hWnd, UINT iMessage, WPARAM wParam, LPARAM lParam);

// The object bound to a window through its extra bytes; null when none is.
Window* GetPointer(HWND hWnd);
void SetPointer(HWND hWnd, Window* pWindow);
