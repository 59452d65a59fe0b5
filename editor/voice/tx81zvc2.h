// Voice page 2's controls: keyboard scaling and sensitivities per operator, LFO, portamento and controllers.
#pragma once
#include <array>

#include "tx81zcls.h"

// One operator panel of page 2. Its control ids are OP1's plus 23 per operator.
class OPPage2 {
public:
    OPPage2(HWND hDlg, VCED* v, ACED* a, int ix, int fix);
    // Shows the operator of a new voice; sends nothing.
    void Update(VCED* v, int fix);
    void SaveVoice(VCED* v, ACED* a, int ix, int fix);
    // The slider with that control id, null when there is none.
    MidiPotentiometer* SliderOf(int id);

    MidiPotentiometer ScLevel;
    MidiPotentiometer ScRate;
    MidiPotentiometer EGbias;
    MidiPotentiometer KeyVel;
    MidiCheckButton AMenable;
};

class VoicePage2 {
public:
    // Builds the page from the voice and fills the name field; sends nothing.
    VoicePage2(HWND hDlg, VCED* v, ACED* a);
    // Shows a whole new voice, its name included (the history or compare put
    // it in); sends nothing.
    void Update(HWND hDlg, VCED* v, ACED* a);
    // Takes the controls back into the records; the name is taken while it is typed.
    void SaveVoice(HWND hDlg, VCED* v, ACED* a);
    MidiPotentiometer* SliderOf(int id);
    // The voice-wide sliders in member order, portamento time first.
    std::array<MidiPotentiometer*, 17> VoiceWideSliders();
    // The check box with that control id, null when there is none.
    MidiCheckButton* CheckBoxOf(int id);

    OPPage2 op1, op2, op3, op4;
    MidiCheckButton FTporta;
    MidiPotentiometer PortaTime;
    MidiFixedComboBox LFOwave;
    MidiCheckButton LFOsync;
    MidiPotentiometer LFOspeed;
    MidiPotentiometer LFOdelay;
    MidiPotentiometer AMdepth;
    MidiPotentiometer AMsens;
    MidiPotentiometer PMdepth;
    MidiPotentiometer PMsens;
    MidiPotentiometer MWC_AM;
    MidiPotentiometer MWC_PM;
    MidiPotentiometer FC_AM;
    MidiPotentiometer FC_PM;
    MidiPotentiometer FC_Vol;
    MidiPotentiometer BC_AM;
    MidiPotentiometer BC_PM;
    MidiPotentiometer BC_Pitch;
    MidiPotentiometer BC_EGbias;
    MidiPotentiometer PitchBendRange;
    MidiCheckButton Sustain;      // the foot switches' and the chorus's on/off
    MidiCheckButton PortaFoot;
    MidiCheckButton Chorus;

private:
    static void ShowName(HWND hDlg, const VCED* v);
};

extern const char* const lfo_wave_tab[];

// Control ids of page 2.
constexpr int ID_SCALING_LEVEL = 119, ID_SCALING_RATE = 120, ID_EG_BIAS = 121, ID_KEY_VELOCITY = 122,
              ID_AM_ENABLE = 123;
constexpr int ID_NAME = 193, ID_FINGERED = 199, ID_PORTA_TIME = 200, ID_LFO_WAVE = 202, ID_LFO_SYNC = 203,
              ID_LFO_SPEED = 204, ID_AM_DEPTH = 205, ID_AM_SENS = 207, ID_PM_DEPTH = 208, ID_PM_SENS = 209,
              ID_WHEEL_PM = 210, ID_WHEEL_AM = 211, ID_FOOT_PM = 212, ID_FOOT_AM = 213, ID_FOOT_VOLUME = 214,
              ID_BREATH_PM = 215, ID_BREATH_AM = 216, ID_BREATH_BIAS = 217, ID_BREATH_EG = 218,
              ID_BEND_RANGE = 219, ID_LFO_DELAY = 223;
constexpr int ID_SUSTAIN = 600, ID_PORTA_FOOT = 601, ID_CHORUS = 602;
// The readouts beside the sliders: OP1's four from 603 (scaling level and
// rate, EG bias, key velocity), four more per operator, then from 619 the
// voice-wide sliders in member order (portamento time .. pitch bend range).
constexpr int ID_FIRST_PANEL_READOUT = 603, PANEL_READOUTS = 4, ID_FIRST_VOICE_READOUT = 619;
