// The main window: the program's window class and its entry function.
#pragma once
#include "wcl.h"

// The program's one window class and its main window. The window class
// library routes the window's messages to WndProc (through WNDPROC, the
// procedure Register gives the class).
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

// The program entry: stores the instance data, registers the class for the
// first instance, opens the main window and runs the message loop; returns
// the quit code.
int WINMAIN(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpszCmdLine, int nCmdShow);
