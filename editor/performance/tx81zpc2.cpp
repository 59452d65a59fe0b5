// Performance page 2's controls: each instrument's key range and note shift, bound to PCED.
#include "tx81zpc2.h"

#include "note_names.h"
#include "tx81zpc1.h"

namespace performance {

// MIDI notes 0..127 named as the instrument names them (B is B flat, H is B
// natural, octave 3 holds middle C), with the two ends and middle C marked.
const char* const transp_tab[] = {
    "C-2 min", "C#-2", "D-2", "D#-2", "E-2", "F-2", "F#-2", "G-2", "G#-2", "A-2", "B-2", "H-2",
    "C-1", "C#-1", "D-1", "D#-1", "E-1", "F-1", "F#-1", "G-1", "G#-1", "A-1", "B-1", "H-1",
    "C0", "C#0", "D0", "D#0", "E0", "F0", "F#0", "G0", "G#0", "A0", "B0", "H0",
    "C1", "C#1", "D1", "D#1", "E1", "F1", "F#1", "G1", "G#1", "A1", "B1", "H1",
    "C2", "C#2", "D2", "D#2", "E2", "F2", "F#2", "G2", "G#2", "A2", "B2", "H2",
    "C3 norm", "C#3", "D3", "D#3", "E3", "F3", "F#3", "G3", "G#3", "A3", "B3", "H3",
    "C4", "C#4", "D4", "D#4", "E4", "F4", "F#4", "G4", "G#4", "A4", "B4", "H4",
    "C5", "C#5", "D5", "D#5", "E5", "F5", "F#5", "G5", "G#5", "A5", "B5", "H5",
    "C6", "C#6", "D6", "D#6", "E6", "F6", "F#6", "G6", "G#6", "A6", "B6", "H6",
    "C7", "C#7", "D7", "D#7", "E7", "F7", "F#7", "G7", "G#7", "A7", "B7", "H7",
    "C8", "C#8", "D8", "D#8", "E8", "F8", "F#8", "G8 max",
    nullptr};
// Note shifts of -24 .. +24 semitones, the value 24 being none.
const char* const nshift_tab[] = {
    "-24 min", "-23", "-22", "-21", "-20", "-19", "-18", "-17", "-16", "-15", "-14", "-13",
    "-12", "-11", "-10", "-9", "-8", "-7", "-6", "-5", "-4", "-3", "-2", "-1",
    "norm", "+1", "+2", "+3", "+4", "+5", "+6", "+7", "+8", "+9", "+10", "+11",
    "+12", "+13", "+14", "+15", "+16", "+17", "+18", "+19", "+20", "+21", "+22", "+23",
    "+24 max",
    nullptr};

}  // namespace performance

namespace {

using namespace performance;

constexpr int PCED_INSTR_SIZE = 12;
constexpr int P_LIMIT_LOW = 4, P_LIMIT_HIGH = 5, P_NSHIFT = 7;

char Parameter(int ix, int field) { return static_cast<char>(PCED_INSTR_SIZE * ix + field); }
WORD Id(int ix, int first) { return static_cast<WORD>(first + INSTR_STEP * ix); }
// A record byte as a line; a damaged byte (above the table) leaves the list without a selection.
WORD Line(char value) { return static_cast<unsigned char>(value); }

char ListValue(FixedComboBox& list, char recorded)
{
    const short line = list.AskValue();
    return line < 0 ? recorded : static_cast<char>(line);
}

}  // namespace

InstrPage2::InstrPage2(HWND hDlg, PCED* p, int ix)
    : LimitL(hDlg, Id(ix, ID_INSTR_LIMIT_LOW), NoteTable(transp_tab), Line(p->i[ix].LimitL),
             Parameter(ix, P_LIMIT_LOW), GROUP_PCED),
      LimitH(hDlg, Id(ix, ID_INSTR_LIMIT_HIGH), NoteTable(transp_tab), Line(p->i[ix].LimitH),
             Parameter(ix, P_LIMIT_HIGH), GROUP_PCED),
      Nshift(hDlg, Id(ix, ID_INSTR_NSHIFT), nshift_tab, Line(p->i[ix].Nshift), Parameter(ix, P_NSHIFT), GROUP_PCED)
{
}

void InstrPage2::Update(PCED* p, int ix)
{
    LimitL.SetValue(Line(p->i[ix].LimitL));
    LimitH.SetValue(Line(p->i[ix].LimitH));
    Nshift.SetValue(Line(p->i[ix].Nshift));
}

void InstrPage2::SavePerf(PCED* p, int ix)
{
    PCED_INSTR& instrument = p->i[ix];
    instrument.LimitL = ListValue(LimitL, instrument.LimitL);
    instrument.LimitH = ListValue(LimitH, instrument.LimitH);
    instrument.Nshift = ListValue(Nshift, instrument.Nshift);
}

MidiFixedComboBox* InstrPage2::ListOf(int id)
{
    MidiFixedComboBox* lists[] = {&LimitL, &LimitH, &Nshift};
    for (MidiFixedComboBox* list : lists)
        if (list->ident == id)
            return list;
    return nullptr;
}

PerfPage2::PerfPage2(HWND hDlg, PCED* p)
    : i1(hDlg, p, 0), i2(hDlg, p, 1), i3(hDlg, p, 2), i4(hDlg, p, 3), i5(hDlg, p, 4), i6(hDlg, p, 5),
      i7(hDlg, p, 6), i8(hDlg, p, 7)
{
}

void PerfPage2::Update(PCED* p)
{
    InstrPage2* instruments[] = {&i1, &i2, &i3, &i4, &i5, &i6, &i7, &i8};
    for (int ix = 0; ix < NUM_INSTRUMENTS; ++ix)
        instruments[ix]->Update(p, ix);
}

void PerfPage2::SavePerf(PCED* p)
{
    InstrPage2* instruments[] = {&i1, &i2, &i3, &i4, &i5, &i6, &i7, &i8};
    for (int ix = 0; ix < NUM_INSTRUMENTS; ++ix)
        instruments[ix]->SavePerf(p, ix);
}

MidiFixedComboBox* PerfPage2::ListOf(int id)
{
    InstrPage2* instruments[] = {&i1, &i2, &i3, &i4, &i5, &i6, &i7, &i8};
    const int ix = (id - ID_INSTR_VOICE) / INSTR_STEP;
    return id >= ID_INSTR_VOICE && ix < NUM_INSTRUMENTS ? instruments[ix]->ListOf(id) : nullptr;
}
