// The main window's Library: every kind shown; what is opened goes to its editor, a new bank to its librarian.
#pragma once
#include "user.h"

// Runs the Library window over the main window hWnd. Open puts the record
// into its editor's dump file and opens that editor on it (a tuning table
// the MicroTune editor); New Bank makes the
// picks the voice or performance librarian's unsaved bank, runs its bank list
// (the entry taken there is the one the editor opens on) and opens the editor.
void MainWindowLibrary(HWND hWnd);
