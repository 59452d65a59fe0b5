// The Library window from the voice, performance and effect editors: what Open and New Bank do there.
#pragma once
#include "tx81zmid.h"
#include "user.h"

// From the voice editor (its dialog hDlg, its records vb and ab): Open puts
// the voice into vb and ab (1); New Bank makes the picked voices the voice
// librarian's unsaved bank and runs its bank list (its result: 1 when a
// voice was taken into vb and ab). 2 when nothing changed.
int VoiceEditorLibrary(HWND hDlg, VCED* vb, ACED* ab);
// The same from the performance editor, for performances and its record pb.
int PerfEditorLibrary(HWND hDlg, PCED* pb);
// From the effect editor: Open puts the effect into ef (1); 2 when nothing changed.
int EffectEditorLibrary(HWND hDlg, EFFBD* ef);
