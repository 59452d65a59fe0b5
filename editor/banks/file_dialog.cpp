// What the open and save-as dialogs share: the listing, the walk through the list, the name field.
#include "file_dialog.h"

#include <cstdio>
#include <cstring>

#include "msgbox.h"

namespace {

constexpr int WORK_SIZE = 256;   // list requests: a directory, a separator and two patterns

// Lists directory + pattern (";" more): the directory is entered first. False
// when it cannot be entered; nothing changes then.
bool List(HWND hDlg, const char* directory, const char* pattern, const char* more)
{
    char work[WORK_SIZE];
    const int length = std::snprintf(work, sizeof work, "%s%s%s%s", directory, pattern, *more ? ";" : "", more);
    if (length < 0 || length >= WORK_SIZE)
        return false;
    return DlgDirList(hDlg, work, FILE_DLG_FILES, FILE_DLG_DIR, FILE_DLG_LISTING) != 0;
}

bool EndsInSeparator(const char* text)
{
    const std::size_t length = std::strlen(text);
    return length > 0 && (text[length - 1] == '/' || text[length - 1] == '\\');
}

} // namespace

void ListFiles(HWND hDlg, const char* path, const char* pattern, const char* more)
{
    List(hDlg, path, pattern, more);
    SetDlgItemText(hDlg, FILE_DLG_NAME, pattern);
}

bool EnterTypedDirectory(HWND hDlg, const char* typed, const char* pattern, const char* more)
{
    char directory[FILE_NAME_SIZE + 1];
    std::snprintf(directory, sizeof directory, "%s%s", typed, EndsInSeparator(typed) ? "" : "/");
    if (!List(hDlg, directory, pattern, more))
        return false;
    SetDlgItemText(hDlg, FILE_DLG_NAME, pattern);
    SelectAllOfName(hDlg);
    return true;
}

void FileSelectionChanged(HWND hDlg, const char* pattern, const char* more)
{
    char work[WORK_SIZE];
    if (DlgDirSelect(hDlg, work, FILE_DLG_FILES)) {
        List(hDlg, work, pattern, more);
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
                FileSelectionChanged(hDlg, kind.pattern, kind.more);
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
