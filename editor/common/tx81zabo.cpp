// The about box: the program's version, shown until OK or the cancel key.
#include "tx81zabo.h"

namespace {
constexpr int ID_VERSION = 600;
}

BOOL ABOUT_DIAL(HWND hDlg, UINT mess, WPARAM wParam, LPARAM)
{
    switch (mess) {
    case WM_INITDIALOG:
        SetDlgItemText(hDlg, ID_VERSION, "Version " WEXO_VERSION);
        return TRUE;
    case WM_COMMAND:
        if (wParam == IDOK || wParam == IDCANCEL) {
            EndDialog(hDlg, TRUE);
            return TRUE;
        }
        return FALSE;
    default: return FALSE;
    }
}
