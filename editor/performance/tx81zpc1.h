// Performance page 1's controls: the performance-wide settings and the eight instrument rows, bound to PCED.
#pragma once
#include "tx81zcls.h"

// Instrument k's row of page 1. Its control ids are instrument 1's plus 11 per instrument.
class InstrPage1 {
public:
    InstrPage1(HWND hDlg, PCED* p, int ix);   // sends nothing
    // Shows instrument ix of a new record; sends nothing.
    void Update(PCED* p, int ix);
    // Writes the row into instrument ix; a box without a selection keeps the record's byte.
    void SavePerf(PCED* p, int ix);
    // The slider with that control id, null when there is none.
    MidiPotentiometer* SliderOf(int id);

    Midi2FixedComboBox Voice;
    MidiFixedComboBox Notes;
    MidiFixedComboBox Chanel;
    MidiFixedComboBox LFO;
    MidiFixedComboBox Out;
    MidiCheckButton uTune;
    MidiPotentiometer Detune;
    MidiPotentiometer Volume;
};

class PerfPage1 {
public:
    // Builds the page from the record and puts its name into the name box; sends nothing.
    PerfPage1(HWND hDlg, PCED* p);
    // Shows a new record; of all its values only the effect is sent (once),
    // and not when it lies outside "Off" .. "Chord".
    void Update(HWND hDlg, PCED* p);
    // Writes the page into the record, all but the name (taken while it is typed).
    void SavePerf(PCED* p);

    // Instrument 0..7, null for any other number.
    InstrPage1* Instrument(int ix);
    // The slider with that control id, null when there is none.
    MidiPotentiometer* SliderOf(int id);

    MidiRadioButton Effect;
    MidiCheckButton Assign;
    MidiFixedComboBox uTuneTab;
    MidiFixedComboBox uTuneKey;
    InstrPage1 i1, i2, i3, i4, i5, i6, i7, i8;
};

// The record to the synth's performance edit buffer; "SndPatch PCED" on failure.
void SendPatchToSynth(const PCED* p);
// The synth's performance edit buffer into the record: 0; -1 with "GetPatch
// PCED" shown and the record as it was when nothing (or something damaged) came.
int GetPatchFromSynth(PCED* p);

// Puts the 10 name bytes into the name box; a zero byte ends the text early.
void ShowPerfName(HWND hDlg, const PCED* p);
// The voice number of an instrument, 128 * VoiceH + VoiceL; -1 for bytes no
// voice has (VoiceH above 1, VoiceL above 127, or a number above 159).
int VoiceNumber(const PCED_INSTR& instrument);

namespace performance {

// Texts of page 1's lists; the line index is the value.
extern const char* const notes_tab[];
extern const char* const chan_tab[];
extern const char* const LFO_tab[];
extern const char* const out_tab[];
extern const char* const utunetab_tab[];
extern const char* const utunekey_tab[];
extern const char* const voice_tab[];   // 160 voices: I01..I32, then the presets A01..D32

}  // namespace performance

constexpr int NUM_INSTRUMENTS = 8;
constexpr int INSTR_STEP = 11;   // control ids per instrument
constexpr int NUM_VOICES = 160;

// Control ids of page 1; an instrument's are instrument 1's plus 11 per instrument.
constexpr int ID_PERF_NAME = 101, ID_EFFECT_OFF = 102, ID_EFFECT_CHORD = 105, ID_ASSIGN = 106, ID_PERF_PAGE = 107;
constexpr int ID_INSTR_VOICE = 110, ID_INSTR_NOTES = 111, ID_INSTR_CHANEL = 112, ID_INSTR_LFO = 113,
              ID_INSTR_OUT = 114, ID_INSTR_UTUNE = 118, ID_INSTR_DETUNE = 119, ID_INSTR_VOLUME = 120;
constexpr int ID_UTUNE_TABLE = 199, ID_UTUNE_KEY = 200;
// The readouts beside instrument k's detune (-7 .. +7) and volume sliders.
constexpr int ID_DETUNE_SHOWN = 600, ID_VOLUME_SHOWN = 601, SHOWN_STEP = 2;
