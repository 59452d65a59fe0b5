// Voice page 1's controls: building them from the voice, showing a new voice, taking them back, sending the voice.
#include "tx81zvc1.h"

#include <algorithm>
#include <cstring>

#include "freq_entry.h"
#include "note_names.h"
#include "problem.h"
#include "tx81zfil.h"
#include "tx81zfmx.h"
#include "tx81zvp1.h"

namespace {

// Parameter numbers: a field's byte position in its record.
constexpr int VCED_OP_SIZE = 13;
constexpr int ACED_OP_SIZE = 5;
char VoiceParameter(int fix, int field) { return static_cast<char>(VCED_OP_SIZE * fix + field); }
char AdditionalParameter(int fix, int field) { return static_cast<char>(ACED_OP_SIZE * fix + field); }
// Positions in VCED_OP and ACED_OP.
constexpr int P_AR = 0, P_D1R = 1, P_D2R = 2, P_RR = 3, P_D1L = 4, P_OUT = 10, P_FREQ = 11, P_DET = 12;
constexpr int P_FIX = 0, P_FIXRG = 1, P_FINE = 2, P_OPW = 3, P_EGSFT = 4;
constexpr char P_ALG = 52, P_FBL = 53, P_TRPS = 62, P_MO = 63, P_REV = 20, P_OPERATOR_ON = 93;

WORD Id(int ix, int op1Id) { return static_cast<WORD>(op1Id + PANEL_STEP * ix); }

// A list without a selection (a record value outside its table) keeps the record's value.
char ListValue(FixedComboBox& list, char recorded)
{
    const short line = list.AskValue();
    return line < 0 ? recorded : static_cast<char>(line);
}

} // namespace

const char* const alg_tab[] = {"ALG 1", "ALG 2", "ALG 3", "ALG 4", "ALG 5", "ALG 6", "ALG 7", "ALG 8", nullptr};
const char* const wave_tab[] = {"WAVE1", "WAVE2", "WAVE3", "WAVE4", "WAVE5", "WAVE6", "WAVE7", "WAVE8", nullptr};
const char* const fixrange_tab[] = {"255Hz", "510Hz", "1kHz", "2kHz", "4kHz", "8kHz", "16kHz", "32kHz", nullptr};
// Four octaves of note names (B is B flat, H is B natural) and the top C; 24 is no transposition.
const char* const transp_tab[] = {
    "C1 min", "C#1", "D1", "D#1", "E1", "F1", "F#1", "G1", "G#1", "A1", "B1", "H1",
    "C2", "C#2", "D2", "D#2", "E2", "F2", "F#2", "G2", "G#2", "A2", "B2", "H2",
    "C3 norm", "C#3", "D3", "D#3", "E3", "F3", "F#3", "G3", "G#3", "A3", "B3", "H3",
    "C4", "C#4", "D4", "D#4", "E4", "F4", "F#4", "G4", "G#4", "A4", "B4", "H4",
    "C5 max", nullptr};

FreqBox::FreqBox(HWND Init_hDlg, WORD Init_ident, MidiCheckButton* Init_FreqType, MidiFixedComboBox* Init_FixRange,
                 MidiPotentiometer* Init_Freq, MidiPotentiometer* Init_Fine)
    : hDlg(Init_hDlg), ident(Init_ident), astr{}, FreqType(Init_FreqType), FixRange(Init_FixRange), Freq(Init_Freq),
      Fine(Init_Fine)
{
    Update();
}

void FreqBox::Update()
{
    std::memset(astr, 0, sizeof astr);
    const char coarse = static_cast<char>(Freq->AskValue());
    const char fine = static_cast<char>(Fine->AskValue());
    if (FreqType->AskValue())
        freq_string_fixed(astr, static_cast<char>(FixRange->AskValue()), coarse, fine);
    else
        freq_string(astr, coarse, fine);
    SetDlgItemText(hDlg, ident, astr);
}

const char* FreqBox::AskValue() const { return astr; }

bool FreqBox::HoldsTyped() const
{
    char typed[sizeof astr + 8];
    GetDlgItemText(hDlg, ident, typed, sizeof typed);
    return std::strcmp(typed, astr) != 0;
}

void FreqBox::TakeTyped()
{
    char typed[sizeof astr + 8];
    GetDlgItemText(hDlg, ident, typed, sizeof typed);
    double value = 0;
    if (std::strcmp(typed, astr) == 0 || !ParseFrequency(typed, value)) {
        Update();
        return;
    }
    const bool fixed = FreqType->AskValue() != 0;
    const int rangeNow = std::max<short>(FixRange->AskValue(), 0);
    const FrequencyChoice choice = fixed ? NearestFixed(value, rangeNow) : NearestRatio(value);
    RecordChange change;
    if (fixed && FixRange->AskValue() != choice.range) {
        FixRange->SetValue(static_cast<WORD>(choice.range));
        FixRange->SendParam(choice.range);
    }
    if (Freq->AskValue() != choice.coarse) {
        Freq->SetValue(choice.coarse);
        Freq->SendParam(choice.coarse);
    }
    if (Fine->AskValue() != choice.fine) {
        Fine->SetValue(choice.fine);
        Fine->SendParam(choice.fine);
    }
    Update();
    change.Edited();
}

OPPage1::OPPage1(HWND hDlg, VCED* v, ACED* a, int ix, int fix)
    : Freq(hDlg, Id(ix, ID_FREQ), 63, 0, v->op[fix].freq, VoiceParameter(fix, P_FREQ), GROUP_VCED),
      Fine(hDlg, Id(ix, ID_FINE), 15, 0, a->op[fix].fine, AdditionalParameter(fix, P_FINE), GROUP_ACED),
      FreqType(hDlg, Id(ix, ID_FIXED), a->op[fix].fix, AdditionalParameter(fix, P_FIX), GROUP_ACED),
      FixRange(hDlg, Id(ix, ID_FIX_RANGE), fixrange_tab, a->op[fix].fixrg, AdditionalParameter(fix, P_FIXRG),
               GROUP_ACED),
      Wave(hDlg, Id(ix, ID_WAVE), wave_tab, a->op[fix].opw, AdditionalParameter(fix, P_OPW), GROUP_ACED),
      FreqValue(hDlg, Id(ix, ID_FREQ_VALUE), &FreqType, &FixRange, &Freq, &Fine),
      Detune(hDlg, Id(ix, ID_DETUNE), 6, 0, v->op[fix].det, VoiceParameter(fix, P_DET), GROUP_VCED),
      EGar(hDlg, Id(ix, ID_AR), 31, 0, v->op[fix].ar, VoiceParameter(fix, P_AR), GROUP_VCED),
      EGd1r(hDlg, Id(ix, ID_D1R), 31, 0, v->op[fix].d1r, VoiceParameter(fix, P_D1R), GROUP_VCED),
      EGd1l(hDlg, Id(ix, ID_D1L), 15, 0, v->op[fix].d1l, VoiceParameter(fix, P_D1L), GROUP_VCED),
      EGd2r(hDlg, Id(ix, ID_D2R), 31, 0, v->op[fix].d2r, VoiceParameter(fix, P_D2R), GROUP_VCED),
      EGrr(hDlg, Id(ix, ID_RR), 15, 0, v->op[fix].rr, VoiceParameter(fix, P_RR), GROUP_VCED),
      EGshift(hDlg, Id(ix, ID_EG_SHIFT), Id(ix, ID_EG_SHIFT + 3),
              static_cast<WORD>(Id(ix, ID_EG_SHIFT) + a->op[fix].egsft), AdditionalParameter(fix, P_EGSFT),
              GROUP_ACED),
      Out(hDlg, Id(ix, ID_OUT), 99, 0, v->op[fix].out, VoiceParameter(fix, P_OUT), GROUP_VCED),
      NonMute(hDlg, Id(ix, ID_ON), 1)
{
    MidiPotentiometer* sliders[] = {&Freq, &Fine, &Detune, &EGar, &EGd1r, &EGd1l, &EGd2r, &EGrr, &Out};
    WORD readout = static_cast<WORD>(ID_FIRST_READOUT + READOUT_STEP * ix);
    for (MidiPotentiometer* slider : sliders)
        slider->ShowIn(readout++, slider == &Detune ? VOICE_DETUNE_READOUT : PLAIN_READOUT);
}

void OPPage1::Update(HWND, VCED* v, ACED* a, int ix, int fix)
{
    Freq.SetValue(v->op[fix].freq);
    Fine.SetValue(a->op[fix].fine);
    Detune.SetValue(v->op[fix].det);
    EGar.SetValue(v->op[fix].ar);
    EGd1r.SetValue(v->op[fix].d1r);
    EGd1l.SetValue(v->op[fix].d1l);
    EGd2r.SetValue(v->op[fix].d2r);
    EGrr.SetValue(v->op[fix].rr);
    Out.SetValue(v->op[fix].out);
    FreqType.SetValue(static_cast<WORD>(a->op[fix].fix));
    EGshift.SelectRadioButton(static_cast<WORD>(Id(ix, ID_EG_SHIFT) + a->op[fix].egsft));
    Wave.SetValue(static_cast<WORD>(a->op[fix].opw));
    FixRange.SetValue(static_cast<WORD>(a->op[fix].fixrg));
    NonMute.SetValue(1);
    FreqValue.Update();
}

void OPPage1::SaveVoice(VCED* v, ACED* a, int, int fix)
{
    VCED_OP& op = v->op[fix];
    ACED_OP& aop = a->op[fix];
    op.freq = Freq.RecordByte();
    aop.fine = Fine.RecordByte();
    op.det = Detune.RecordByte();
    op.ar = EGar.RecordByte();
    op.d1r = EGd1r.RecordByte();
    op.d1l = EGd1l.RecordByte();
    op.d2r = EGd2r.RecordByte();
    op.rr = EGrr.RecordByte();
    op.out = Out.RecordByte();
    aop.fix = static_cast<char>(FreqType.AskValue());
    aop.egsft = static_cast<char>(EGshift.AskValue());
    aop.opw = ListValue(Wave, aop.opw);
    aop.fixrg = ListValue(FixRange, aop.fixrg);
}

VoicePage1::VoicePage1(HWND hDlg, VCED* v, ACED* a)
    : op1(hDlg, v, a, 0, fix(0)), op2(hDlg, v, a, 1, fix(1)), op3(hDlg, v, a, 2, fix(2)), op4(hDlg, v, a, 3, fix(3)),
      Alg(hDlg, ID_ALG, alg_tab, static_cast<WORD>(v->alg), P_ALG, GROUP_VCED),
      Transpose(hDlg, ID_TRANSPOSE, NoteTable(transp_tab), static_cast<WORD>(v->trps), P_TRPS, GROUP_VCED),
      Mono(hDlg, ID_MONO, static_cast<WORD>(v->mo), P_MO, GROUP_VCED),
      Reverb(hDlg, ID_REVERB, 0, 7, static_cast<WORD>(a->rev), P_REV, GROUP_ACED),
      Feedback_op4(hDlg, ID_FEEDBACK, 0, 7, static_cast<WORD>(v->fbl), P_FBL, GROUP_VCED),
      OpsNonMute(P_OPERATOR_ON, GROUP_VCED)
{
    Reverb.ShowIn(ID_REVERB_READOUT, PLAIN_READOUT);
    Feedback_op4.ShowIn(ID_FEEDBACK_READOUT, PLAIN_READOUT);
}

void VoicePage1::Update(HWND hDlg, VCED* v, ACED* a)
{
    Reverb.SetValue(a->rev);
    Feedback_op4.SetValue(v->fbl);
    Mono.SetValue(static_cast<WORD>(v->mo));
    Alg.SetValue(static_cast<WORD>(v->alg));
    Transpose.SetValue(static_cast<WORD>(v->trps));
    op1.Update(hDlg, v, a, 0, fix(0));
    op2.Update(hDlg, v, a, 1, fix(1));
    op3.Update(hDlg, v, a, 2, fix(2));
    op4.Update(hDlg, v, a, 3, fix(3));
}

void VoicePage1::SaveVoice(VCED* v, ACED* a)
{
    a->rev = Reverb.RecordByte();
    v->fbl = Feedback_op4.RecordByte();
    v->mo = static_cast<char>(Mono.AskValue());
    v->alg = ListValue(Alg, v->alg);
    v->trps = ListValue(Transpose, v->trps);
    op1.SaveVoice(v, a, 0, fix(0));
    op2.SaveVoice(v, a, 1, fix(1));
    op3.SaveVoice(v, a, 2, fix(2));
    op4.SaveVoice(v, a, 3, fix(3));
}

void VoicePage1::UpdOpsNonMute()
{
    const int mask = op1.NonMute.AskValue() * 8 + op2.NonMute.AskValue() * 4 + op3.NonMute.AskValue() * 2 +
                     op4.NonMute.AskValue();
    OpsNonMute.SendParam(static_cast<char>(mask));
}

bool VoicePage1::AllOperatorsOn()
{
    return op1.NonMute.AskValue() && op2.NonMute.AskValue() && op3.NonMute.AskValue() && op4.NonMute.AskValue();
}

OPPage1* VoicePage1::PanelOf(int id)
{
    OPPage1* panels[] = {&op1, &op2, &op3, &op4};
    const int ix = (id - ID_FREQ) / PANEL_STEP;
    return id >= ID_FREQ && ix < 4 ? panels[ix] : nullptr;
}

MidiPotentiometer* VoicePage1::SliderOf(int id)
{
    if (id == ID_REVERB)
        return &Reverb;
    if (id == ID_FEEDBACK)
        return &Feedback_op4;
    OPPage1* panel = PanelOf(id);
    if (!panel)
        return nullptr;
    MidiPotentiometer* sliders[] = {&panel->Freq, &panel->Fine, &panel->Detune, &panel->EGar, &panel->EGd1r,
                                    &panel->EGd1l, &panel->EGd2r, &panel->EGrr, &panel->Out};
    for (MidiPotentiometer* slider : sliders)
        if (slider->ident == id)
            return slider;
    return nullptr;
}

void SendPatchToSynth()
{
    if (midi->SndPatch(&ab) < 0) {
        SendProblem("SndPatch ACED");
        return;
    }
    if (midi->SndPatch(&vb) < 0) {
        SendProblem("SndPatch VCED");
        return;
    }
    // A voice dump switches every operator on; the page may show some off.
    if (v1 && !v1->AllOperatorsOn())
        v1->UpdOpsNonMute();
}

int GetPatchFromSynth()
{
    // Both parts arrive beside the current voice, which takes them only when both came whole.
    VCED voice = vb;
    ACED additional = ab;
    if (midi->GetPatch(&voice) < 0) {
        ReceiveProblem("GetPatch VCED");
        return -1;
    }
    if (midi->GetPatch(&additional) < 0) {
        ReceiveProblem("GetPatch ACED");
        return -1;
    }
    vb = voice;
    ab = additional;
    return 0;
}
