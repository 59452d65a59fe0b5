// The application frame: instance data and message loop, windows owned by objects, the program's window class.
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

// A window owned by an object; the window's messages reach WndProc.
class Window {
public:
    HWND GetHandle();
    void Show(int nCmdShow);
    void Update();
    virtual LONG WndProc(UINT iMessage, WPARAM wParam, LPARAM lParam) = 0;

    static char szTitle[60];   // the main window's caption

protected:
    ~Window() = default;   // objects are never deleted through a Window pointer
    HWND hWnd = 0;         // set when CreateWindow has returned
};

// The program's one window class and its main window.
class MainWindow final : public Window {
public:
    // Registers the class "Wexo". When that fails the program ends with
    // exit code 1 and says why on standard error.
    static void Register();
    // Creates, shows and paints the main window; ends the program (exit
    // code 1, a word on standard error) when the window cannot be created.
    MainWindow();
    // Puts the named menu resource on the window's menu bar; a menu that
    // cannot be loaded leaves the old one in place.
    void SetMenu(const char* Init_Menu);
    LONG WndProc(UINT iMessage, WPARAM wParam, LPARAM lParam) override;

private:
    void Create();
    void Paint();
    void Destroy();

    static char szClassName[14];
    static char szIconName[14];
};

// The window procedure of the class: routes each message to the window's object.
LRESULT WNDPROC(HWND hWnd, UINT iMessage, WPARAM wParam, LPARAM lParam);

// The object bound to a window through its extra bytes; null when none is.
Window* GetPointer(HWND hWnd);
void SetPointer(HWND hWnd, Window* pWindow);

// The program entry: stores the instance data, registers the class for the
// first instance, opens the main window and runs the message loop; returns
// the quit code.
int WINMAIN(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpszCmdLine, int nCmdShow);
