// What the open and save-as dialogs share: listing a pattern, walking the list, the name field and its refusals.
#pragma once
#include "opendlg.h"

// Lists path + pattern (a directory part is entered first) in the file list,
// with the files of more beside them unless it is empty, the current
// directory in its text, and puts pattern into the name field.
void ListFiles(HWND hDlg, const char* path, const char* pattern, const char* more);
// The user picked a line of the file list: a directory is entered and
// listed with pattern and more, a file name goes into the name field, selected.
void FileSelectionChanged(HWND hDlg, const char* pattern, const char* more);
// When typed names a directory (from the current one), enters it and lists
// pattern and more there as ListFiles does, with the pattern in the name
// field selected; false, changing nothing, for anything else.
bool EnterTypedDirectory(HWND hDlg, const char* typed, const char* pattern, const char* more);
// Selects the whole text of the name field, ready to be typed over.
void SelectAllOfName(HWND hDlg);
// Tells the user why the typed name cannot be taken; the dialog stays open.
void RefuseName(HWND hDlg, const char* text);

// What makes one file dialog differ from the other: the pattern it lists,
// how it fills itself when it opens, and what OK (or a double click on a
// file) does with the name.
struct FileDialogKind {
    const char* pattern;
    const char* more;   // files listed beside the pattern's; empty for none
    void (*opening)(HWND hDlg);
    void (*pressed)(HWND hDlg);
};

// The dialog procedure both file dialogs share: the file list walked and
// double-clicked, OK, Cancel (ends with 2).
BOOL FileDialogMessage(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam, const FileDialogKind& kind);
