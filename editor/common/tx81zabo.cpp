// The about box: shown until OK or the cancel key.
#include "tx81zabo.h"

BOOL ABOUT_DIAL(HWND hDlg, UINT mess, WPARAM wParam, LPARAM)
{
    switch (mess) {
    case WM_INITDIALOG: return TRUE;
    case WM_COMMAND:
        if (wParam == IDOK || wParam == IDCANCEL) {
            EndDialog(hDlg, TRUE);
            return TRUE;
        }
        return FALSE;
    default: return FALSE;
    }
}
