// What a dialog shows, read back by the tests: a control's text, the caption, a list box's lines.
#pragma once
#include <string>
#include <vector>

#include "user.h"

inline std::string DialogText(HWND hDlg, int id)
{
    char shown[1024] = "";
    GetDlgItemText(hDlg, id, shown, sizeof shown);
    return shown;
}

inline std::string WindowCaption(HWND hWnd)
{
    char shown[256] = "";
    GetWindowText(hWnd, shown, sizeof shown);
    return shown;
}

inline std::vector<std::string> ListLines(HWND hDlg, int id)
{
    std::vector<std::string> all;
    const LONG count = SendDlgItemMessage(hDlg, id, LB_GETCOUNT, 0, 0);
    for (LONG k = 0; k < count; ++k) {
        char line[512] = "";
        SendDlgItemMessage(hDlg, id, LB_GETTEXT, static_cast<WPARAM>(k), line);
        all.push_back(line);
    }
    return all;
}
