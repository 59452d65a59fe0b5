// Performance editor page 1: the current performance, the page's dialog procedure, the name box and the eight-note rule.
#pragma once
#include "tx81zmid.h"
#include "tx81zpc1.h"

// The current performance; all 0 at program start, it lives for the whole
// run and passes between runs through PCED.DMP.
extern PCED p;

namespace performance {

extern PerfPage1* p1;          // page 1's controls while the page is open, null otherwise
extern WORD fsm_name_status;   // the name box's last focus notification: 0, EN_SETFOCUS or EN_KILLFOCUS

}  // namespace performance

BOOL PERF_PAGE1(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);

// The name box into p.PerfName: at most 10 characters, padded with spaces;
// a character below 0x20 or above 0x7F becomes a space.
void GetPerfName(HWND hDlg);
// The ten characters of p.PerfName to the synth, parameters 100 .. 109.
void SendPerfNameToSynth();
// Shows p on the page, sending it to the synth first when toSynth is not 0;
// returns the page ("Cannot realloc PerfPage1" when there is none).
PerfPage1* Reset_ScreenAndSynth(HWND hDlg, PerfPage1* p1, int toSynth);
// A new choice (CBN_SELCHANGE) in the "Notes" box c of page p1: when the
// eight boxes then hold more than 8 notes, c takes what is left of 8 (0 at
// least) and "Too many notes selected!" is shown; c's value is sent.
void check_notes(WORD NotifiCode, PerfPage1* p1, MidiFixedComboBox* c);
