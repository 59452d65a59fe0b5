// The program's window class and main window, and the program entry.
#include <cstdio>
#include <cstdlib>

#include "frame.h"

char MainWindow::szClassName[14] = "Wexo";
char MainWindow::szIconName[14] = "WEXO_ICON";

namespace {

// The program cannot go on without its window: it says why and ends with a failure code.
[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "Wexo: %s\n", what);
    std::exit(1);
}

} // namespace

void MainWindow::Register()
{
    WNDCLASS wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = WNDPROC;
    wc.cbClsExtra = 0;
    wc.cbWndExtra = 4;
    wc.hInstance = Main::hInstance;
    wc.hIcon = LoadIcon(Main::hInstance, szIconName);
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszMenuName = nullptr;
    wc.lpszClassName = szClassName;
    if (!RegisterClass(&wc))
        Fail("cannot register the window class");
}

MainWindow::MainWindow()
{
    hWnd = CreateWindow(szClassName, szTitle, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, 0, CW_USEDEFAULT, 0, 0, 0,
                        Main::hInstance, this);
    if (!hWnd)
        Fail("cannot create the main window");
    Show(Main::nCmdShow);
    Update();
}

void MainWindow::SetMenu(const char* Init_Menu)
{
    const HMENU hOldMenu = GetMenu(hWnd);
    const HMENU hNewMenu = LoadMenu(Main::hInstance, Init_Menu);
    if (!hNewMenu)
        return;
    ::SetMenu(hWnd, hNewMenu);
    if (hOldMenu)
        DestroyMenu(hOldMenu);
}

int WINMAIN(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpszCmdLine, int nCmdShow)
{
    Main::hInstance = hInstance;
    Main::hPrevInstance = hPrevInstance;
    Main::lpszCmdLine = lpszCmdLine;
    Main::nCmdShow = static_cast<short>(nCmdShow);
    if (!Main::hPrevInstance)
        MainWindow::Register();
    MainWindow MainWnd;
    return Main::MessageLoop();
}
