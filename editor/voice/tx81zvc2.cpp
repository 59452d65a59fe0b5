// Voice page 2's controls: building them from the voice and taking them back.
#include "tx81zvc2.h"

#include <cstring>
#include <initializer_list>

#include "tx81zfil.h"
#include "tx81zvc1.h"

namespace {

constexpr int VCED_OP_SIZE = 13;
// Positions in VCED_OP.
constexpr int P_LS = 5, P_RS = 6, P_EBS = 7, P_AME = 8, P_KVS = 9;

char OperatorParameter(int fix, int field) { return static_cast<char>(VCED_OP_SIZE * fix + field); }
WORD Id(int ix, int op1Id) { return static_cast<WORD>(op1Id + PANEL_STEP * ix); }
WORD Value(char field) { return static_cast<WORD>(static_cast<unsigned char>(field)); }
char Field(WORD value) { return static_cast<char>(value); }

} // namespace

const char* const lfo_wave_tab[] = {"SAW UP", "SQUARE", "TRIANGLE", "S/HOLD", nullptr};

OPPage2::OPPage2(HWND hDlg, VCED* v, ACED*, int ix, int fix)
    : ScLevel(hDlg, Id(ix, ID_SCALING_LEVEL), 0, 99, Value(v->op[fix].ls), OperatorParameter(fix, P_LS), GROUP_VCED),
      ScRate(hDlg, Id(ix, ID_SCALING_RATE), 0, 3, Value(v->op[fix].rs), OperatorParameter(fix, P_RS), GROUP_VCED),
      EGbias(hDlg, Id(ix, ID_EG_BIAS), 0, 7, Value(v->op[fix].ebs), OperatorParameter(fix, P_EBS), GROUP_VCED),
      KeyVel(hDlg, Id(ix, ID_KEY_VELOCITY), 0, 7, Value(v->op[fix].kvs), OperatorParameter(fix, P_KVS), GROUP_VCED),
      AMenable(hDlg, Id(ix, ID_AM_ENABLE), Value(v->op[fix].ame), OperatorParameter(fix, P_AME), GROUP_VCED)
{
    WORD readout = static_cast<WORD>(ID_FIRST_PANEL_READOUT + PANEL_READOUTS * ix);
    for (MidiPotentiometer* slider : {&ScLevel, &ScRate, &EGbias, &KeyVel})
        slider->ShowIn(readout++, PLAIN_READOUT);
}

void OPPage2::Update(VCED* v, int fix)
{
    ScLevel.SetValue(static_cast<short>(Value(v->op[fix].ls)));
    ScRate.SetValue(static_cast<short>(Value(v->op[fix].rs)));
    EGbias.SetValue(static_cast<short>(Value(v->op[fix].ebs)));
    KeyVel.SetValue(static_cast<short>(Value(v->op[fix].kvs)));
    AMenable.SetValue(Value(v->op[fix].ame));
}

void OPPage2::SaveVoice(VCED* v, ACED*, int, int fix)
{
    v->op[fix].ls = ScLevel.RecordByte();
    v->op[fix].rs = ScRate.RecordByte();
    v->op[fix].ebs = EGbias.RecordByte();
    v->op[fix].kvs = KeyVel.RecordByte();
    v->op[fix].ame = Field(AMenable.AskValue());
}

MidiPotentiometer* OPPage2::SliderOf(int id)
{
    for (MidiPotentiometer* slider : {&ScLevel, &ScRate, &EGbias, &KeyVel})
        if (slider->ident == id)
            return slider;
    return nullptr;
}

VoicePage2::VoicePage2(HWND hDlg, VCED* v, ACED* a)
    : op1(hDlg, v, a, 0, fix(0)), op2(hDlg, v, a, 1, fix(1)), op3(hDlg, v, a, 2, fix(2)), op4(hDlg, v, a, 3, fix(3)),
      FTporta(hDlg, ID_FINGERED, Value(v->ftp), 65, GROUP_VCED),
      PortaTime(hDlg, ID_PORTA_TIME, 0, 99, Value(v->port), 66, GROUP_VCED),
      LFOwave(hDlg, ID_LFO_WAVE, lfo_wave_tab, Value(v->lfw), 59, GROUP_VCED),
      LFOsync(hDlg, ID_LFO_SYNC, Value(v->sy), 58, GROUP_VCED),
      LFOspeed(hDlg, ID_LFO_SPEED, 0, 99, Value(v->lfs), 54, GROUP_VCED),
      LFOdelay(hDlg, ID_LFO_DELAY, 0, 99, Value(v->lfd), 55, GROUP_VCED),
      AMdepth(hDlg, ID_AM_DEPTH, 0, 99, Value(v->amd), 57, GROUP_VCED),
      AMsens(hDlg, ID_AM_SENS, 0, 3, Value(v->ams), 61, GROUP_VCED),
      PMdepth(hDlg, ID_PM_DEPTH, 0, 99, Value(v->pmd), 56, GROUP_VCED),
      PMsens(hDlg, ID_PM_SENS, 0, 7, Value(v->pms), 60, GROUP_VCED),
      MWC_AM(hDlg, ID_WHEEL_AM, 0, 99, Value(v->mwampli), 72, GROUP_VCED),
      MWC_PM(hDlg, ID_WHEEL_PM, 0, 99, Value(v->mwpitch), 71, GROUP_VCED),
      FC_AM(hDlg, ID_FOOT_AM, 0, 99, Value(a->fcampli), 22, GROUP_ACED),
      FC_PM(hDlg, ID_FOOT_PM, 0, 99, Value(a->fcpitch), 21, GROUP_ACED),
      FC_Vol(hDlg, ID_FOOT_VOLUME, 0, 99, Value(v->fcvol), 67, GROUP_VCED),
      BC_AM(hDlg, ID_BREATH_AM, 0, 99, Value(v->bcampli), 74, GROUP_VCED),
      BC_PM(hDlg, ID_BREATH_PM, 0, 99, Value(v->bcpitch), 73, GROUP_VCED),
      BC_Pitch(hDlg, ID_BREATH_BIAS, 0, 99, Value(v->bcpbias), 75, GROUP_VCED),
      BC_EGbias(hDlg, ID_BREATH_EG, 0, 99, Value(v->bcebias), 76, GROUP_VCED),
      PitchBendRange(hDlg, ID_BEND_RANGE, 0, 12, Value(v->pbr), 64, GROUP_VCED),
      Sustain(hDlg, ID_SUSTAIN, Value(v->su), 68, GROUP_VCED),
      PortaFoot(hDlg, ID_PORTA_FOOT, Value(v->po), 69, GROUP_VCED),
      Chorus(hDlg, ID_CHORUS, Value(v->ch), 70, GROUP_VCED)
{
    WORD readout = ID_FIRST_VOICE_READOUT;
    for (MidiPotentiometer* slider : VoiceWideSliders())
        slider->ShowIn(readout++, PLAIN_READOUT);
    ShowName(hDlg, v);
}

void VoicePage2::ShowName(HWND hDlg, const VCED* v)
{
    char name[11];
    std::memcpy(name, v->voicename, 10);
    name[10] = '\0';
    SetDlgItemText(hDlg, ID_NAME, name);
}

void VoicePage2::Update(HWND hDlg, VCED* v, ACED* a)
{
    op1.Update(v, fix(0));
    op2.Update(v, fix(1));
    op3.Update(v, fix(2));
    op4.Update(v, fix(3));
    FTporta.SetValue(Value(v->ftp));
    PortaTime.SetValue(static_cast<short>(Value(v->port)));
    LFOwave.SetValue(Value(v->lfw));
    LFOsync.SetValue(Value(v->sy));
    LFOspeed.SetValue(static_cast<short>(Value(v->lfs)));
    LFOdelay.SetValue(static_cast<short>(Value(v->lfd)));
    AMdepth.SetValue(static_cast<short>(Value(v->amd)));
    AMsens.SetValue(static_cast<short>(Value(v->ams)));
    PMdepth.SetValue(static_cast<short>(Value(v->pmd)));
    PMsens.SetValue(static_cast<short>(Value(v->pms)));
    MWC_AM.SetValue(static_cast<short>(Value(v->mwampli)));
    MWC_PM.SetValue(static_cast<short>(Value(v->mwpitch)));
    FC_AM.SetValue(static_cast<short>(Value(a->fcampli)));
    FC_PM.SetValue(static_cast<short>(Value(a->fcpitch)));
    FC_Vol.SetValue(static_cast<short>(Value(v->fcvol)));
    BC_AM.SetValue(static_cast<short>(Value(v->bcampli)));
    BC_PM.SetValue(static_cast<short>(Value(v->bcpitch)));
    BC_Pitch.SetValue(static_cast<short>(Value(v->bcpbias)));
    BC_EGbias.SetValue(static_cast<short>(Value(v->bcebias)));
    PitchBendRange.SetValue(static_cast<short>(Value(v->pbr)));
    Sustain.SetValue(Value(v->su));
    PortaFoot.SetValue(Value(v->po));
    Chorus.SetValue(Value(v->ch));
    ShowName(hDlg, v);
}

void VoicePage2::SaveVoice(HWND, VCED* v, ACED* a)
{
    v->su = Field(Sustain.AskValue());
    v->po = Field(PortaFoot.AskValue());
    v->ch = Field(Chorus.AskValue());
    v->ftp = Field(FTporta.AskValue());
    v->port = PortaTime.RecordByte();
    const short wave = LFOwave.AskValue();
    if (wave >= 0)   // a wave outside the list keeps the record's value
        v->lfw = static_cast<char>(wave);
    v->sy = Field(LFOsync.AskValue());
    v->lfs = LFOspeed.RecordByte();
    v->lfd = LFOdelay.RecordByte();
    v->amd = AMdepth.RecordByte();
    v->ams = AMsens.RecordByte();
    v->pmd = PMdepth.RecordByte();
    v->pms = PMsens.RecordByte();
    v->mwampli = MWC_AM.RecordByte();
    v->mwpitch = MWC_PM.RecordByte();
    a->fcampli = FC_AM.RecordByte();
    a->fcpitch = FC_PM.RecordByte();
    v->fcvol = FC_Vol.RecordByte();
    v->bcampli = BC_AM.RecordByte();
    v->bcpitch = BC_PM.RecordByte();
    v->bcpbias = BC_Pitch.RecordByte();
    v->bcebias = BC_EGbias.RecordByte();
    v->pbr = PitchBendRange.RecordByte();
    op1.SaveVoice(v, a, 0, fix(0));
    op2.SaveVoice(v, a, 1, fix(1));
    op3.SaveVoice(v, a, 2, fix(2));
    op4.SaveVoice(v, a, 3, fix(3));
}

MidiPotentiometer* VoicePage2::SliderOf(int id)
{
    for (OPPage2* panel : {&op1, &op2, &op3, &op4})
        if (MidiPotentiometer* slider = panel->SliderOf(id))
            return slider;
    for (MidiPotentiometer* slider : VoiceWideSliders())
        if (slider->ident == id)
            return slider;
    return nullptr;
}

std::array<MidiPotentiometer*, 17> VoicePage2::VoiceWideSliders()
{
    return {&PortaTime, &LFOspeed, &LFOdelay, &AMdepth, &AMsens, &PMdepth, &PMsens, &MWC_AM, &MWC_PM,
            &FC_AM, &FC_PM, &FC_Vol, &BC_AM, &BC_PM, &BC_Pitch, &BC_EGbias, &PitchBendRange};
}

MidiCheckButton* VoicePage2::CheckBoxOf(int id)
{
    for (MidiCheckButton* box : {&FTporta, &LFOsync, &op1.AMenable, &op2.AMenable, &op3.AMenable, &op4.AMenable,
                                 &Sustain, &PortaFoot, &Chorus})
        if (box->ident == id)
            return box;
    return nullptr;
}
