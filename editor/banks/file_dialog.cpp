// What the open and save-as dialogs share: the listing, the walk through the list, the name field.
#include "file_dialog.h"

#include <cstring>

#include "msgbox.h"

namespace {
constexpr int WORK_SIZE = 256;   // list requests: a directory and a pattern
} // namespace

void ListFiles(HWND hDlg, const char* path, const char* pattern)
{
    char work[WORK_SIZE];
    std::strcpy(work, path);   // at most 127 + 12 characters
    std::strcat(work, pattern);
    DlgDirList(hDlg, work, FILE_DLG_FILES, FILE_DLG_DIR, FILE_DLG_LISTING);
    SetDlgItemText(hDlg, FILE_DLG_NAME, pattern);
}

void FileSelectionChanged(HWND hDlg, const char* pattern)
{
    char work[WORK_SIZE];
    if (DlgDirSelect(hDlg, work, FILE_DLG_FILES)) {
        std::strcat(work, pattern);   // at most 127 + 12 characters
        DlgDirList(hDlg, work, FILE_DLG_FILES, FILE_DLG_DIR, FILE_DLG_LISTING);
    } else {
        SetDlgItemText(hDlg, FILE_DLG_NAME, work);
        SelectAllOfName(hDlg);
    }
}

void SelectAllOfName(HWND hDlg)
{
    SendDlgItemMessage(hDlg, FILE_DLG_NAME, EM_SETSEL, 0, MAKELONG(0, 0x7FFF));
}

void RefuseName(HWND hDlg, const char* text) { MessageBox(hDlg, text, nullptr, MB_OK | MB_ICONQUESTION); }

namespace {

// A double click on a file takes it. One on a directory has entered it
// already (the selection change came first) and left the new list without
// a selection: the name field may still hold a file of the directory left,
// so that click takes nothing.
void DoubleClicked(HWND hDlg, const FileDialogKind& kind)
{
    if (SendDlgItemMessage(hDlg, FILE_DLG_FILES, LB_GETCURSEL, 0, 0) >= 0)
        kind.pressed(hDlg);
}

} // namespace

BOOL FileDialogMessage(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam, const FileDialogKind& kind)
{
    switch (message) {
    case WM_INITDIALOG:
        kind.opening(hDlg);
        SelectAllOfName(hDlg);
        SetFocus(GetDlgItem(hDlg, FILE_DLG_NAME));
        return FALSE;   // the focus is set
    case WM_COMMAND:
        switch (wParam) {
        case FILE_DLG_FILES:
            if (HIWORD(lParam) == LBN_SELCHANGE)
                FileSelectionChanged(hDlg, kind.pattern);
            else if (HIWORD(lParam) == LBN_DBLCLK)
                DoubleClicked(hDlg, kind);
            break;
        case IDOK: kind.pressed(hDlg); break;
        case IDCANCEL: EndDialog(hDlg, 2); break;
        default: break;
        }
        return TRUE;
    default:
        return FALSE;
    }
}
