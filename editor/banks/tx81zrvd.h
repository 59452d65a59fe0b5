// The voice bank list dialog "ReadVceDlg": picking a voice of the bank and editing the bank's comments.
#pragma once
#include "tx81zmid.h"
#include "user.h"

namespace voice_librarian {

// The records OK unpacks the chosen voice into; set before the dialog runs.
extern VCED* vb0;
extern ACED* ab0;

}  // namespace voice_librarian

// List 101 shows the 32 voices ("%2d: %-10.10s" from slot + 1 and its name),
// field 102 the bank comment, field 103 the comment of the selected voice
// (each at most 79 characters). OK (1) makes the selection curr_voice,
// unpacks it into vb0/ab0 and keeps both fields; CANCEL (2) drops the text
// of the fields, yet comments left behind by moving the selection stay.
BOOL READVCEDLG(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
