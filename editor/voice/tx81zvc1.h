// Voice page 1's controls: the four operator panels, the frequency displays and the voice-wide values.
#pragma once
#include "tx81zcls.h"

// The resulting frequency of one operator panel as text: a ratio, or hertz in fixed mode.
class FreqBox {
public:
    FreqBox(HWND Init_hDlg, WORD Init_ident, MidiCheckButton* Init_FreqType, MidiFixedComboBox* Init_FixRange,
            MidiPotentiometer* Init_Freq, MidiPotentiometer* Init_Fine);
    // Recomputes the text from the panel's four frequency controls and shows it.
    void Update();
    const char* AskValue() const;   // the text last shown
    // Whether the box holds a text the musician typed, other than the one shown.
    bool HoldsTyped() const;
    // A typed frequency in the instrument's terms: a ratio ("2.00" chooses
    // the ratio 2.00), in fixed mode hertz; the nearest the operator can
    // take moves its coarse, fine (and range) controls and goes to the
    // instrument as their parameter changes, one step to undo. A text that
    // names no frequency is replaced by the one shown.
    void TakeTyped();

    HWND hDlg;
    WORD ident;
    char astr[10];
    MidiCheckButton* FreqType;
    MidiFixedComboBox* FixRange;
    MidiPotentiometer* Freq;
    MidiPotentiometer* Fine;
};

// One operator panel of page 1. Its control ids are OP1's plus 23 per operator.
class OPPage1 {
public:
    OPPage1(HWND hDlg, VCED* v, ACED* a, int ix, int fix);
    // Shows the operator of a new voice. Sends nothing but the EG shift.
    void Update(HWND hDlg, VCED* v, ACED* a, int ix, int fix);
    void SaveVoice(VCED* v, ACED* a, int ix, int fix);

    MidiPotentiometer Freq;
    MidiPotentiometer Fine;
    MidiCheckButton FreqType;
    MidiFixedComboBox FixRange;
    MidiFixedComboBox Wave;
    FreqBox FreqValue;
    MidiPotentiometer Detune;
    MidiPotentiometer EGar;
    MidiPotentiometer EGd1r;
    MidiPotentiometer EGd1l;
    MidiPotentiometer EGd2r;
    MidiPotentiometer EGrr;
    MidiRadioButton EGshift;
    MidiPotentiometer Out;
    CheckButton NonMute;   // operator on; sent for all four operators at once
};

class VoicePage1 {
public:
    VoicePage1(HWND hDlg, VCED* v, ACED* a);   // sends nothing
    // Shows a new voice; each operator's EG shift is sent.
    void Update(HWND hDlg, VCED* v, ACED* a);
    // Takes the controls back into the records; su and ch become 0.
    void SaveVoice(VCED* v, ACED* a);
    // Sends the operators' on/off mask, OP1 = 8 .. OP4 = 1.
    void UpdOpsNonMute();

    // The panel a control id belongs to, null for a voice-wide id.
    OPPage1* PanelOf(int id);
    // The slider with that control id, null when there is none.
    MidiPotentiometer* SliderOf(int id);
    bool AllOperatorsOn();

    OPPage1 op1, op2, op3, op4;
    MidiFixedComboBox Alg;
    MidiFixedComboBox Transpose;
    MidiCheckButton Mono;
    MidiPotentiometer Reverb;
    MidiPotentiometer Feedback_op4;
    MidiParam OpsNonMute;
};

// The current voice vb/ab to the synth, its additional part first: the
// instrument resets that part whenever a voice arrives that did not follow
// it. Failures go to the error box ("SndPatch ACED", "SndPatch VCED").
void SendPatchToSynth();
// The synth's edit voice into vb and ab: 0; -1 with "GetPatch VCED" or
// "GetPatch ACED" shown and both records as they were when either part did
// not come whole.
int GetPatchFromSynth();

// Texts of the page's lists; the line index is the value.
extern const char* const alg_tab[];
extern const char* const wave_tab[];
extern const char* const fixrange_tab[];
extern const char* const transp_tab[];

// Control ids of OP1's panel; OP2..OP4 add 23 per operator.
constexpr int PANEL_STEP = 23;
constexpr int ID_FREQ = 101, ID_FINE = 102, ID_FREQ_VALUE = 103, ID_FIX_RANGE = 104, ID_FIXED = 105,
              ID_WAVE = 106, ID_DETUNE = 107, ID_AR = 108, ID_D1R = 109, ID_D1L = 110, ID_D2R = 111,
              ID_RR = 112, ID_EG_SHIFT = 113, ID_OUT = 117, ID_ON = 118;
constexpr int ID_ALG = 194, ID_MONO = 195, ID_REVERB = 201, ID_PAGE = 222, ID_TRANSPOSE = 224, ID_FEEDBACK = 225;
// The readouts beside the sliders: OP1's nine from 600 (frequency, fine,
// detune, the five envelope values, output level), nine more per operator,
// then reverb and feedback.
constexpr int ID_FIRST_READOUT = 600, READOUT_STEP = 9, ID_REVERB_READOUT = 636, ID_FEEDBACK_READOUT = 637;
