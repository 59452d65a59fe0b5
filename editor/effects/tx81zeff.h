// The effect editor: the current effect ef, its controls, its dialog procedure and its transfers.
#pragma once
#include "tx81zcls.h"
#include "tx81zmid.h"

// The current effect; it lives for the whole run and passes between runs through EFFBD.DMP.
extern EFFBD ef;

// The delay pitch box: line k shows k - 24 with its sign, "+0" for no shift.
extern const char* const pitch[];

// The editor's seven controls, built from an effect. Building sends nothing.
class Effect {
public:
    Effect(HWND hDlg, EFFBD* record);
    // Takes the controls back into the record; the chord table is not touched,
    // and a pitch outside the box's lines keeps its byte.
    void SaveEffect(EFFBD* record);
    // The slider with that control id, null when there is none.
    MidiPotentiometer* SliderOf(int id);

    MidiPotentiometer dly_time;       // 101, 0..127
    MidiPotentiometer dly_feedback;   // 103, 0..7
    MidiPotentiometer dly_level;      // 104, 0..99
    MidiFixedComboBox dly_pitch;      // 102, pitch
    MidiRadioButton pan_type;         // 105..107: LFO, velocity, note; sent as parameter 5
    MidiRadioButton pan_direct;       // 108..109: I -> II, II -> I; sent as parameter 4
    MidiPotentiometer pan_range;      // 110, 0..99
};

BOOL EFFECT_DIAL(HWND hDlg, UINT mess, WPARAM wParam, LPARAM lParam);
// Runs the effect editor "EFFECTS" as a modal dialog owned by hWin: the
// command "&Effect Edit" of the main window and of the editors.
void ShowEffectEditor(HWND hWin);

// Rebuilds the controls from ef and sends it whole.
void UpdateSynth(HWND hDlg);
// The effect to the synth as one bulk dump ("SndPatch EFFBD" on failure).
void SendPatchToSynth(const EFFBD* record);
// The synth's effect into the record: 0, or -1 with the record untouched ("GetPatch EFFBD" is shown).
int GetPatchFromSynth(EFFBD* record);
