// MessageBox through the current backend.
#include "msgbox.h"

#include "backend.h"

int MessageBox(HWND hWndParent, LPCSTR lpText, LPCSTR lpCaption, UINT wType)
{
    return CurrentBackend().messageBox(hWndParent, lpText ? lpText : "", lpCaption ? lpCaption : "Error", wType);
}
