// The save-as dialog: listing a pattern, walking directories from the list, taking a new file name.
#include "savasdlg.h"

#include <cstring>

#include "msgbox.h"

char SaSaveName[FILE_NAME_SIZE] = "";
char SaDefSpec[FILE_SPEC_SIZE] = "*.*";
namespace {
char SaDefExtBuffer[FILE_EXT_SIZE] = ".xxx";
}
char* SaDefExt = SaDefExtBuffer;
char SaDefPath[FILE_NAME_SIZE] = "";

namespace {

constexpr int WORK_SIZE = 256;   // list requests: a directory and a pattern

// The save-as dialog's own listing and extension rule, on the Sa globals.
namespace save_as {

void UpdateListBox(HWND hDlg)
{
    char work[WORK_SIZE];
    std::strcpy(work, SaDefPath);   // at most 127 + 12 characters
    std::strcat(work, SaDefSpec);
    DlgDirList(hDlg, work, FILE_DLG_FILES, FILE_DLG_DIR, FILE_DLG_LISTING);
    SetDlgItemText(hDlg, FILE_DLG_NAME, SaDefSpec);
}

// As the open dialog's AddExt: only a name without any "." gets Ext, if it fits.
void AddExt(char* Name, char* Ext)
{
    if (std::strchr(Name, '.'))
        return;
    if (std::strlen(Name) + std::strlen(Ext) < FILE_NAME_SIZE)
        std::strcat(Name, Ext);
}

} // namespace save_as

void SelectAllOfName(HWND hDlg)
{
    SendDlgItemMessage(hDlg, FILE_DLG_NAME, EM_SETSEL, 0, MAKELONG(0, 0x7FFF));
}

void Refuse(HWND hDlg, const char* text) { MessageBox(hDlg, text, nullptr, MB_OK | MB_ICONQUESTION); }

void SavePressed(HWND hDlg)
{
    GetDlgItemText(hDlg, FILE_DLG_NAME, SaSaveName, sizeof SaSaveName);
    if (std::strpbrk(SaSaveName, "*?")) {
        Refuse(hDlg, "Illegal file name specified.");
    } else if (!*SaSaveName) {
        Refuse(hDlg, "No file name specified.");
    } else {
        save_as::AddExt(SaSaveName, SaDefExt);
        EndDialog(hDlg, 1);
    }
}

void SelectionChanged(HWND hDlg)
{
    char work[WORK_SIZE];
    if (DlgDirSelect(hDlg, work, FILE_DLG_FILES)) {
        std::strcat(work, SaDefSpec);   // at most 127 + 12 characters
        DlgDirList(hDlg, work, FILE_DLG_FILES, FILE_DLG_DIR, FILE_DLG_LISTING);
    } else {
        SetDlgItemText(hDlg, FILE_DLG_NAME, work);
        SelectAllOfName(hDlg);
    }
}

// A double click on a file saves under its name; one on a directory has
// entered it already and left the list without a selection.
void DoubleClicked(HWND hDlg)
{
    if (SendDlgItemMessage(hDlg, FILE_DLG_FILES, LB_GETCURSEL, 0, 0) >= 0)
        SavePressed(hDlg);
}

void Opening(HWND hDlg)
{
    save_as::UpdateListBox(hDlg);
    SetDlgItemText(hDlg, FILE_DLG_NAME, SaDefSpec);
    SelectAllOfName(hDlg);
    SetFocus(GetDlgItem(hDlg, FILE_DLG_NAME));
}

} // namespace

BOOL SAVEASDLG(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        Opening(hDlg);
        return FALSE;   // the focus is set
    case WM_COMMAND:
        switch (wParam) {
        case FILE_DLG_FILES:
            if (HIWORD(lParam) == LBN_SELCHANGE)
                SelectionChanged(hDlg);
            else if (HIWORD(lParam) == LBN_DBLCLK)
                DoubleClicked(hDlg);
            break;
        case IDOK: SavePressed(hDlg); break;
        case IDCANCEL: EndDialog(hDlg, 2); break;
        default: break;
        }
        return TRUE;
    default:
        return FALSE;
    }
}
