// What the open and save-as dialogs share: the listing, the walk through the list, the name field.
#include "file_dialog.h"

#include <cstring>

#include "msgbox.h"

namespace {
constexpr int WORK_SIZE = 256;   // list requests: a directory and a pattern
} // namespace

void ListFiles(HWND hDlg, const char* path, const char* spec)
{
    char work[WORK_SIZE];
    std::strcpy(work, path);   // at most 127 + 12 characters
    std::strcat(work, spec);
    DlgDirList(hDlg, work, FILE_DLG_FILES, FILE_DLG_DIR, FILE_DLG_LISTING);
    SetDlgItemText(hDlg, FILE_DLG_NAME, spec);
}

void FileSelectionChanged(HWND hDlg, const char* spec)
{
    char work[WORK_SIZE];
    if (DlgDirSelect(hDlg, work, FILE_DLG_FILES)) {
        std::strcat(work, spec);   // at most 127 + 12 characters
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
