// Performance page 2's controls: each instrument's lowest and highest key and its note shift, bound to PCED.
#pragma once
#include "tx81zcls.h"

// Instrument k's row of page 2. Its control ids are instrument 1's plus 11 per instrument.
class InstrPage2 {
public:
    InstrPage2(HWND hDlg, PCED* p, int ix);   // sends nothing
    void Update(PCED* p, int ix);             // shows instrument ix of a new record; sends nothing
    // Writes the three choices into instrument ix; a list without a selection keeps the record's byte.
    void SavePerf(PCED* p, int ix);
    // The list with that control id, null when there is none.
    MidiFixedComboBox* ListOf(int id);

    MidiFixedComboBox LimitL;
    MidiFixedComboBox LimitH;
    MidiFixedComboBox Nshift;
};

// Built from the record each time page 2 opens.
class PerfPage2 {
public:
    PerfPage2(HWND hDlg, PCED* p);   // sends nothing
    // Shows a whole new record (the history or compare put it in); sends nothing.
    void Update(PCED* p);
    void SavePerf(PCED* p);
    MidiFixedComboBox* ListOf(int id);

    InstrPage2 i1, i2, i3, i4, i5, i6, i7, i8;
};

namespace performance {

extern const char* const transp_tab[];   // MIDI notes 0..127: "C-2 min" .. "C3 norm" .. "G8 max"
extern const char* const nshift_tab[];   // note shifts: "-24 min" .. "norm" .. "+24 max"

}  // namespace performance

// Control ids of page 2; instrument k's are instrument 1's plus 11 per instrument.
constexpr int ID_INSTR_LIMIT_LOW = 115, ID_INSTR_LIMIT_HIGH = 116, ID_INSTR_NSHIFT = 117, ID_PERF_PAGE1 = 107;
