// The system setup: the current system record sy, its controls, its dialog procedure and the greeting.
#pragma once
#include "tx81zcls.h"
#include "tx81zmid.h"

// The current system setup; it lives for the whole run and passes between runs through SYSBD.DMP.
extern SYSBD sy;

// The texts of the setup's lists; the line index is the stored value.
extern const char* const recv_chan_tab[];   // "1" .. "16", "OMNI"
extern const char* const send_chan_tab[];   // "1" .. "16"
extern const char* const pchange_tab[];     // "off", "common", "indiv"
extern const char* const cchange_tab[];     // "off", "norm", "1" .. "16", "OMNI"
extern const char* const note_tab[];        // "all", "odd", "even"

// The dialog's eleven controls, built from a system record, and the greeting
// shown in its edit box. Building sends nothing.
class SysSetup {
public:
    SysSetup(HWND hDlg, SYSBD* s);
    // Takes the controls into bytes 0..10 of the record; the greeting is not
    // touched, and a list byte outside its lines is kept.
    void SaveSetup(SYSBD* s);
    MidiFixedComboBox* ListOf(int id);    // null when the id is no list of the dialog
    MidiCheckButton* CheckOf(int id);     // null when the id is no check box of the dialog

    MidiPotentiometer tune;      // 101, 0..127, 64 = centre
    MidiFixedComboBox receive;   // 103
    MidiFixedComboBox transmit;  // 104
    MidiFixedComboBox pchange;   // 105
    MidiFixedComboBox cchange;   // 106
    MidiFixedComboBox pbend;     // 113
    MidiFixedComboBox note;      // 107
    MidiCheckButton excl;        // 108, System Exclusive reception
    MidiCheckButton memprot;     // 109
    MidiCheckButton combine;     // 110
    MidiCheckButton atouch;      // 111
};

BOOL SETUP_DIAL(HWND hDlg, UINT mess, WPARAM wParam, LPARAM lParam);
// Runs the system setup "SYSSETUP" as a modal dialog owned by hWin: the
// command "&SynthSetup" of the main window and "&Synth Setup" of the editors.
void ShowSystemSetup(HWND hWin);

// The record to the synth as one bulk dump ("SndPatch SYSBD" on failure).
void SendPatchToSynth(const SYSBD* p);
// The synth's system setup into p: 0, or -1 with p untouched ("GetPatch SYSBD" is shown).
int GetPatchFromSynth(SYSBD* p);
// Takes the greeting box into setup->id (16 characters, blank padded; control
// characters and bytes above 0x7F as blanks) and sends all 16 as parameters 11..26.
void SendGmmToSynth(HWND hDlg, SYSBD* setup);
