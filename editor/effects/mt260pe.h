// The Casio MT-260 panel: four lists whose choices go to the keyboard as program changes.
#pragma once
#include "wcl.h"

// The MT-260's voices (program numbers 0..29) and rhythms (0..19).
extern const char* const voice_tab[];
extern const char* const rhythm_tab[];

// The panel's four lists, each at line 0: the instrument parts 1..3 on
// controls 101..103, the rhythm on 104.
class Mt260 {
public:
    explicit Mt260(HWND hDlg);
    // The program change of part ix (0..3, MIDI channel ix + 1) with the line
    // chosen in Instr, through the configured MPU-401 track. Sends nothing
    // when no line is chosen; "Cannot send to MT260" when the track is not
    // 0..7 or the interface does not take a byte.
    void SendToMt260(int ix, FixedComboBox& Instr);
    FixedComboBox* ListOf(int id);   // null when the id is no list of the panel

    FixedComboBox Instr1;
    FixedComboBox Instr2;
    FixedComboBox Instr3;
    FixedComboBox Instr4;
};

BOOL MT260_PERF(HWND hDlg, UINT mess, WPARAM wParam, LPARAM lParam);
// Runs the panel "MT260" as a modal dialog owned by hWin: the main menu's "Casio &MT-260".
void ShowMt260Panel(HWND hWin);
