// The application frame: entry, message loop, window objects and the routing of messages to them.
#include "frame.h"

#include <vector>

HINSTANCE Main::hInstance = 0;
HINSTANCE Main::hPrevInstance = 0;
LPSTR Main::lpszCmdLine = nullptr;
short Main::nCmdShow = 0;

char Window::szTitle[60] = "Wexo";

namespace {

// A window's extra bytes hold 32 bits, too few for a pointer of this
// machine; they hold the object's number in this table instead (0: none).
std::vector<Window*>& BoundObjects()
{
    static std::vector<Window*> objects;
    return objects;
}

LONG NumberOf(Window* pWindow)
{
    if (!pWindow)
        return 0;
    std::vector<Window*>& objects = BoundObjects();
    for (std::size_t k = 0; k < objects.size(); ++k)
        if (objects[k] == pWindow)
            return static_cast<LONG>(k + 1);
    objects.push_back(pWindow);
    return static_cast<LONG>(objects.size());
}

} // namespace

int Main::MessageLoop()
{
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return msg.wParam;
}

HWND Window::GetHandle() const { return hWnd; }
void Window::Show(int nCmdShow) { ShowWindow(hWnd, nCmdShow); }
void Window::Update() { UpdateWindow(hWnd); }

Window* GetPointer(HWND hWnd)
{
    const LONG number = GetWindowLong(hWnd, 0);
    const std::vector<Window*>& objects = BoundObjects();
    if (number <= 0 || static_cast<std::size_t>(number) > objects.size())
        return nullptr;
    return objects[static_cast<std::size_t>(number - 1)];
}

void SetPointer(HWND hWnd, Window* pWindow) { SetWindowLong(hWnd, 0, NumberOf(pWindow)); }

LRESULT WNDPROC(HWND hWnd, UINT iMessage, WPARAM wParam, LPARAM lParam)
{
    if (Window* p = GetPointer(hWnd))
        return p->WndProc(iMessage, wParam, lParam);
    if (iMessage == WM_CREATE) {
        const auto* create = static_cast<const CREATESTRUCT*>(FarPointerTarget(lParam));
        auto* p = create ? static_cast<Window*>(create->lpCreateParams) : nullptr;
        if (p) {
            SetPointer(hWnd, p);
            return p->WndProc(iMessage, wParam, lParam);
        }
    }
    return DefWindowProc(hWnd, iMessage, wParam, lParam);
}
