// What the open and save-as dialogs share: listing a pattern, walking the list, the name field and its refusals.
#pragma once
#include "opendlg.h"

// Lists path + pattern (a directory part is entered first) in the file list, the
// current directory in its text, and puts pattern into the name field.
void ListFiles(HWND hDlg, const char* path, const char* pattern);
// The user picked a line of the file list: a directory is entered and
// listed with pattern, a file name goes into the name field, selected.
void FileSelectionChanged(HWND hDlg, const char* pattern);
// Selects the whole text of the name field, ready to be typed over.
void SelectAllOfName(HWND hDlg);
// Tells the user why the typed name cannot be taken; the dialog stays open.
void RefuseName(HWND hDlg, const char* text);

// What makes one file dialog differ from the other: the pattern it lists,
// how it fills itself when it opens, and what OK (or a double click on a
// file) does with the name.
struct FileDialogKind {
    const char* pattern;
    void (*opening)(HWND hDlg);
    void (*pressed)(HWND hDlg);
};

// The dialog procedure both file dialogs share: the file list walked and
// double-clicked, OK, Cancel (ends with 2).
BOOL FileDialogMessage(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam, const FileDialogKind& kind);
