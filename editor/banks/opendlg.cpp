// The open dialog: listing a pattern, walking directories from the list, taking a name or a new pattern.
#include "opendlg.h"

#include <cstring>

#include "file_dialog.h"
#include "openfile.h"

char OpenName[FILE_NAME_SIZE] = "";
char DefSpec[FILE_SPEC_SIZE] = "*.*";
namespace {
char DefExtBuffer[FILE_EXT_SIZE] = ".xxx";
}
char* DefExt = DefExtBuffer;
char DefPath[FILE_NAME_SIZE] = "";
char DefMoreSpec[FILE_SPEC_SIZE] = "";

namespace {

bool HasWildcard(const char* text) { return std::strpbrk(text, "*?") != nullptr; }

// A typed pattern becomes the listed one; its directory part, when it has
// one, is entered by the listing. A file part too long for DefSpec is refused.
void TakePattern(HWND hDlg, char* typed)
{
    char path[FILE_NAME_SIZE];
    char file[FILE_NAME_SIZE];
    SeparateFile(hDlg, path, file, typed);
    if (std::strlen(file) >= sizeof DefSpec) {
        RefuseName(hDlg, "Illegal file name specified.");
        return;
    }
    std::strcpy(DefSpec, file);
    DefMoreSpec[0] = '\0';
    if (*path)
        std::strcpy(DefPath, path);
    ChangeDefExt(DefExt, DefSpec);
    UpdateListBox(hDlg);
}

// OpenName changes only when a name is chosen, so that a pattern typed and
// cancelled never shows up as the bank's name.
void OpenPressed(HWND hDlg)
{
    char typed[FILE_NAME_SIZE];
    GetDlgItemText(hDlg, FILE_DLG_NAME, typed, sizeof typed);
    if (HasWildcard(typed)) {
        TakePattern(hDlg, typed);
    } else if (!*typed) {
        RefuseName(hDlg, "No file name specified.");
    } else if (!EnterTypedDirectory(hDlg, typed, DefSpec, DefMoreSpec)) {
        AddExt(typed, DefExt);
        MatchExistingCase(typed, sizeof typed);   // the listing ignores case, so does the name typed
        std::strcpy(OpenName, typed);
        EndDialog(hDlg, 1);
    }
}

void Opening(HWND hDlg)
{
    UpdateListBox(hDlg);
    SetDlgItemText(hDlg, FILE_DLG_NAME, DefSpec);
}

} // namespace

BOOL OPENDLG(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam)
{
    return FileDialogMessage(hDlg, message, wParam, lParam,
                             FileDialogKind{DefSpec, DefMoreSpec, Opening, OpenPressed});
}

// DefPath is entered once: from then on the listing follows the directory the
// dialog is in, so that a later pattern or the next opening does not climb
// into the same relative path again.
void UpdateListBox(HWND hDlg)
{
    ListFiles(hDlg, DefPath, DefSpec, DefMoreSpec);
    DefPath[0] = '\0';
}

void SeparateFile(HWND, char* lpDestPath, char* lpDestFileName, const char* lpSrcFileName)
{
    const char* end = lpSrcFileName + std::strlen(lpSrcFileName);
    const char* split = nullptr;   // the last separator
    for (const char* at = end; at > lpSrcFileName && !split;) {
        at = AnsiPrev(lpSrcFileName, at);
        if (*at == ':' || *at == '\\' || *at == '/')
            split = at;
    }
    if (!split) {
        *lpDestPath = '\0';
        std::strcpy(lpDestFileName, lpSrcFileName);
        return;
    }
    const std::size_t pathLength = static_cast<std::size_t>(split - lpSrcFileName) + 1;
    std::strcpy(lpDestFileName, split + 1);
    std::memmove(lpDestPath, lpSrcFileName, pathLength);
    lpDestPath[pathLength] = '\0';
}

void ChangeDefExt(char* Ext, const char* Name)
{
    const char* dot = std::strchr(Name, '.');
    if (!dot || HasWildcard(dot) || std::strlen(dot) >= FILE_EXT_SIZE)
        return;
    std::strcpy(Ext, dot);
}

void AddExt(char* Name, const char* Ext)
{
    if (std::strchr(Name, '.'))
        return;
    if (std::strlen(Name) + std::strlen(Ext) < FILE_NAME_SIZE)
        std::strcat(Name, Ext);
}
