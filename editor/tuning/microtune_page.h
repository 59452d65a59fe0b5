// The MicroTune editor's page: the table list, twelve rows of keys (each a name, a note list, a fine slider with its readout, cents and hertz) and the scroll bar that walks the full keyboard.
#pragma once
#include <array>
#include <memory>
#include <span>

#include "microtune.h"
#include "tx81zcls.h"
#include "wcl.h"

// Control ids of "MICROTUNE".
constexpr int ID_MICRO_TABLE = 600;      // the table shown: the 13 of uTone Table
constexpr int ID_MICRO_COPY = 601;       // "Copy to octave table" (or "Copy to full table")
constexpr int ID_MICRO_KEYS = 602;       // the scroll bar over the full keyboard
constexpr int ID_MICRO_ABOUT = 603;      // what the table shown is
constexpr int ID_MICRO_RESULT = 604;     // what the last transfer or import did
constexpr int ID_MICRO_KEY_NAME = 700;   // + row: the key's name
constexpr int ID_MICRO_NOTE = 720;       // + row: the note it plays, C#-1 .. C7
constexpr int ID_MICRO_FINE = 740;       // + row: its fine step, 0..63
constexpr int ID_MICRO_FINE_READOUT = 760;
constexpr int ID_MICRO_CENTS = 780;      // + row: cents from equal temperament
constexpr int ID_MICRO_HERTZ = 800;      // + row: hertz at A3 = 440 Hz
constexpr int MICRO_ROWS = 12;

// The tables as the list names them, the performance editor's "uTone Table"
// names: "Oct.", "Full", "1: Equal" .. "11: 1/8 Tone".
extern const char* const microtune_tab[];
// The notes an entry plays, "C#-1" .. "C7": line k is note 13 + k.
extern const char* const* const micronote_tab;

// One row: the controls of the key it shows.
struct MicroTuneRow {
    MicroTuneRow(HWND hDlg, int row);
    FixedComboBox note;
    MidiPotentiometer fine;   // its readout shows the step; it is sent by the editor, not as a parameter
};

// The page shows the entries of one table from its first key on; building
// and showing send nothing.
class MicroTunePage {
public:
    MicroTunePage(HWND hDlg, int table);

    // Shows a table: its entries (12, or 128 scrolled so that the first key
    // shown stays where it was), its rows editable or grayed (a preset).
    void Show(int table, std::span<const MicroTuneEntry> entries, bool editable);
    // Renews the rows from the entries, after a change to them; or the row of
    // one key, when it shows.
    void Refresh();
    void Refresh(int key);
    // Scrolls the rows so that key shows (the full keyboard).
    void ShowKey(int key);
    // The key scroll bar's notification.
    void ScrollKeys(WORD code, WORD position);

    int Table() const { return table_; }
    bool Octave() const { return entries_.size() == MICRO_OCTAVE_KEYS; }
    // The key of a row's control (note list or fine slider), -1 for none.
    int KeyOf(int id) const;
    MicroTuneRow* RowOf(int id);

private:
    void ShowRow(int row);

    HWND hDlg_;
    int table_;
    std::span<const MicroTuneEntry> entries_;
    int first_ = 0;             // the key of the first row
    bool editable_ = true;
    FixedComboBox tableList_;
    std::array<std::unique_ptr<MicroTuneRow>, MICRO_ROWS> rows_;
};
