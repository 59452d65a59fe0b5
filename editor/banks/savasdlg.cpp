// The save-as dialog: listing a pattern, walking directories from the list, taking a new file name.
#include "savasdlg.h"

#include <cstdio>
#include <cstring>

#include "file_dialog.h"
#include "msgbox.h"
#include "openfile.h"

char SaSaveName[FILE_NAME_SIZE] = "";
char SaDefSpec[FILE_SPEC_SIZE] = "*.*";
namespace {
char SaDefExtBuffer[FILE_EXT_SIZE] = ".xxx";
}
char* SaDefExt = SaDefExtBuffer;
char SaDefPath[FILE_NAME_SIZE] = "";
char SaDefMoreSpec[FILE_SPEC_SIZE] = "";

namespace {

// A name that is taken already is saved over only when the user says so.
bool MayReplace(HWND hDlg, const char* name)
{
    OFSTRUCT of;
    if (OpenFile(name, &of, OF_EXIST) == HFILE_ERROR)
        return true;
    char question[FILE_NAME_SIZE + 40];
    std::snprintf(question, sizeof question, "%s already exists. Replace it?", name);
    return MessageBox(hDlg, question, "Save Bank As", MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
}

void SavePressed(HWND hDlg)
{
    GetDlgItemText(hDlg, FILE_DLG_NAME, SaSaveName, sizeof SaSaveName);
    if (std::strpbrk(SaSaveName, "*?")) {
        RefuseName(hDlg, "Illegal file name specified.");
    } else if (!*SaSaveName) {
        RefuseName(hDlg, "No file name specified.");
    } else if (!EnterTypedDirectory(hDlg, SaSaveName, SaDefSpec, SaDefMoreSpec)) {
        AddExt(SaSaveName, SaDefExt);
        MatchExistingCase(SaSaveName, sizeof SaSaveName);   // a listed file, whatever case was typed
        if (MayReplace(hDlg, SaSaveName))
            EndDialog(hDlg, 1);
    }
}

void Opening(HWND hDlg)
{
    ListFiles(hDlg, SaDefPath, SaDefSpec, SaDefMoreSpec);
    SetDlgItemText(hDlg, FILE_DLG_NAME, SaDefSpec);
}

} // namespace

BOOL SAVEASDLG(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam)
{
    return FileDialogMessage(hDlg, message, wParam, lParam,
                             FileDialogKind{SaDefSpec, SaDefMoreSpec, Opening, SavePressed});
}
