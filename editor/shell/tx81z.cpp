// The main window: its class, creation, menu bar and picture, the commands of the main menu, and the program entry.
#include "tx81z.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include "dialog_keys.h"
#include "help.h"
#include "home_dir.h"
#include "keyboard_window.h"
#include "link_status.h"
#include "microtune_editor.h"
#include "midi_thru.h"
#include "mt260pe.h"
#include "openfile.h"
#include "profile.h"
#include "tx81zabo.h"
#include "tx81zbke.h"
#include "tx81zbkp.h"
#include "tx81zbkv.h"
#include "tx81zcon.h"
#include "tx81zeff.h"
#include "tx81zmid.h"
#include "tx81zpe1.h"
#include "tx81zsys.h"
#include "tx81zvp1.h"

char MainWindow::szClassName[14] = "Wexo";
char MainWindow::szIconName[14] = "WEXO_ICON";

namespace {

// Main-menu commands.
constexpr WPARAM CMD_CONFIGURE = 101;
constexpr WPARAM CMD_MT260 = 111;
constexpr WPARAM CMD_VOICE_EDIT = 130;
constexpr WPARAM CMD_PERF_EDIT = 131;
constexpr WPARAM CMD_EFFECT_EDIT = 134;
constexpr WPARAM CMD_MICROTUNE = 135;
constexpr WPARAM CMD_SYNTH_SETUP = 139;
constexpr WPARAM CMD_ABOUT = 190;
constexpr WPARAM CMD_HELP = 191;
constexpr WPARAM CMD_QUIT = 604;   // beyond the status lines' ids 600..603

// The main window's own keys.
constexpr ACCEL MAIN_KEYS[] = {
    {FVIRTKEY | FCONTROL, 'Q', CMD_QUIT},
};

constexpr int PICTURE_X = 20;
constexpr int PICTURE_Y = 20;
constexpr int PICTURE_SIZE = 72;

// The home directory named in the profile becomes the current directory; a
// directory that does not exist leaves it as it is.
void GoHome()
{
    char home[128];
    GetProfileString("Wexo", "Home", "C:\\WEXO", home, sizeof home);
    char path[128];
    NativePath(home, path, sizeof path);
    if (chdir(path) != 0) {
        // The editors then keep their files in the directory the program started in.
    }
    KeepHomeDirectory();
}

// The one link object of this run; a new start of the program in the same
// process (the tests) replaces the one before.
Tx81zMidi* NewMidiLink()
{
    static std::unique_ptr<Tx81zMidi> link;
    link = std::make_unique<Tx81zMidi>();
    return link.get();
}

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
    SetDialogKeys(hWnd, MAIN_KEYS, static_cast<int>(std::size(MAIN_KEYS)));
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

LONG MainWindow::WndProc(UINT iMessage, WPARAM wParam, LPARAM lParam)
{
    switch (iMessage) {
    case WM_CREATE:
        midi = NewMidiLink();
        ConnectConfiguredMidiDevice();
        ConnectConfiguredAudioDevice();
        StartMidiThru();
        ConnectConfiguredMidiKeyboard();
        GoHome();
        Create();
        return 0;
    case WM_PAINT:
        SetMenu("MENU0");
        Paint();
        ShowLinkStatus(hWnd);   // the window has its place and size now
        return 0;
    case WM_CLOSE:
        // Banks with changes no file has are asked about first; Cancel keeps the program running.
        if (MaySetBankAside(voice_librarian::VOICE_LIBRARY, GetHandle())
            && MaySetBankAside(perf_librarian::PERF_LIBRARY, GetHandle())
            && MaySetBankAside(effect_librarian::EFFECT_LIBRARY, GetHandle()))
            DestroyWindow(GetHandle());
        return 0;
    case WM_DESTROY:
        SetDialogKeys(hWnd, nullptr, 0);
        Destroy();
        PostQuitMessage(0);
        return 0;
    case WM_COMMAND:
        switch (wParam) {
        case CMD_CONFIGURE: ModalDialog("CONF", CONFIG_DIAL, GetHandle()); return 0;
        case CMD_MT260: ShowMt260Panel(GetHandle()); return 0;
        case CMD_VOICE_EDIT: ModalDialog("VOICE1", VOICE_PAGE1, GetHandle()); return 0;
        case CMD_PERF_EDIT: ModalDialog("PERF1", PERF_PAGE1, GetHandle()); return 0;
        case CMD_EFFECT_EDIT: ShowEffectEditor(GetHandle()); return 0;
        case CMD_MICROTUNE: ShowMicroTuneEditor(GetHandle()); return 0;
        case CMD_SYNTH_SETUP: ShowSystemSetup(GetHandle()); return 0;
        case CMD_ABOUT: ModalDialog("ABOUT", ABOUT_DIAL, GetHandle()); return 0;
        case CMD_HELP: Help(); return 0;
        case CMD_KEYBOARD: ShowKeyboard(GetHandle()); return 0;
        case CMD_QUIT: SendMessage(GetHandle(), WM_CLOSE, 0, 0); return 0;   // asks about unsaved banks first
        default: break;
        }
        break;
    default: break;
    }
    return DefWindowProc(hWnd, iMessage, wParam, lParam);
}

void MainWindow::Create() {}

// The home directory belongs to this run of the window: a later start keeps its own.
void MainWindow::Destroy() { ForgetHomeDirectory(); }

// Draws the picture of the fifth algorithm at the top left of the white client area.
void MainWindow::Paint()
{
    PAINTSTRUCT ps;
    const HDC hDC = BeginPaint(hWnd, &ps);
    const HDC hMemoryDC = CreateCompatibleDC(hDC);
    const HBITMAP hBitmap = LoadBitmap(Main::hInstance, "ALG5");
    if (const HGDIOBJ hOld = hBitmap ? SelectObject(hMemoryDC, hBitmap) : 0) {
        BitBlt(hDC, PICTURE_X, PICTURE_Y, PICTURE_SIZE, PICTURE_SIZE, hMemoryDC, 0, 0, SRCCOPY);
        SelectObject(hMemoryDC, hOld);
    }
    if (hBitmap)
        DeleteObject(hBitmap);
    DeleteDC(hMemoryDC);
    EndPaint(hWnd, &ps);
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
