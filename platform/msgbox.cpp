// MessageBox through the current backend.
#include "msgbox.h"

#include "backend.h"

namespace {
HWND activeWindow = 0;
}

int MessageBox(HWND hWndParent, LPCSTR lpText, LPCSTR lpCaption, UINT wType)
{
    return CurrentBackend().messageBox(hWndParent, lpText ? lpText : "", lpCaption ? lpCaption : "Error", wType);
}

HWND GetActiveWindow()
{
    return activeWindow;
}

void SetActiveWindowForBoxes(HWND window)
{
    activeWindow = window;
}
