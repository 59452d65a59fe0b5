// The save-as dialog "SaveAs_Dlg": a new bank file name, typed or taken from a listing of a pattern.
#pragma once
#include "opendlg.h"

// Callers set SaDefSpec and the buffer of SaDefExt, run "SaveAs_Dlg" with
// SAVEASDLG and, when it ends with 1, take the name from SaSaveName. All keep
// their values from one run to the next.
extern char SaSaveName[FILE_NAME_SIZE];   // the name chosen; empty at start
extern char SaDefSpec[FILE_SPEC_SIZE];    // the pattern listed; "*.*" at start
extern char* SaDefExt;                    // FILE_EXT_SIZE characters; ".xxx" at start
extern char SaDefPath[FILE_NAME_SIZE];    // listing prefix; stays empty
extern char SaDefMoreSpec[FILE_SPEC_SIZE];   // listed beside SaDefSpec, as DefMoreSpec; empty at start

// Ends with 1 (the name is in SaSaveName) or 2 (cancelled). A name with "*"
// or "?" is refused with "Illegal file name specified.", an empty one with
// "No file name specified."; the dialog stays open then, as it does when
// the name is a directory's: that is entered and listed. A name of a file
// that exists is asked about first (OK/Cancel, caption "Save Bank As"):
// Cancel keeps the dialog open.
BOOL SAVEASDLG(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
