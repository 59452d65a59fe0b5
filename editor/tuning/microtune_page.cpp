// The MicroTune page: each row's controls for the key it shows, their texts, and the walk over the full keyboard.
#include "microtune_page.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int FIRST_KEY_LAST = MICRO_FULL_KEYS - MICRO_ROWS;   // the full keyboard's last first row

// Lines "C#-1" .. "C7" and the end of the table.
constexpr auto NOTE_LINES = [] {
    std::array<const char*, MICRO_NOTES + 1> lines{};
    for (int k = 0; k < MICRO_NOTES; ++k)
        lines[static_cast<std::size_t>(k)] = MICRO_KEY_NAMES[MICRO_NOTE_LOWEST + k];
    return lines;
}();

WORD Id(int base, int row) { return static_cast<WORD>(base + row); }

} // namespace

const char* const microtune_tab[] = {"Oct.", "Full", "1: Equal", "2: Pure + Key", "3: Pure + Key",
                                     "4: Mean Tone + Key", "5: Pythagorean + Key", "6: Werckmeister",
                                     "7: Kirnberger", "8: Vallotti & Young", "9: 1/4 Shift eql", "10: 1/4 Tone",
                                     "11: 1/8 Tone", nullptr};

const char* const* const micronote_tab = NOTE_LINES.data();

MicroTuneRow::MicroTuneRow(HWND hDlg, int row)
    : note(hDlg, Id(ID_MICRO_NOTE, row), micronote_tab, 0),
      fine(hDlg, Id(ID_MICRO_FINE, row), 0, MICRO_FINE_STEPS - 1, 0, 0, 0)
{
    fine.ShowIn(Id(ID_MICRO_FINE_READOUT, row), PLAIN_READOUT);
}

MicroTunePage::MicroTunePage(HWND hDlg, int table)
    : hDlg_(hDlg), table_(table), tableList_(hDlg, ID_MICRO_TABLE, microtune_tab, static_cast<WORD>(table))
{
    for (int row = 0; row < MICRO_ROWS; ++row)
        rows_[static_cast<std::size_t>(row)] = std::make_unique<MicroTuneRow>(hDlg, row);
    SetScrollRange(GetDlgItem(hDlg, ID_MICRO_KEYS), SB_CTL, 0, FIRST_KEY_LAST, FALSE);
}

void MicroTunePage::Show(int table, std::span<const MicroTuneEntry> entries, bool editable)
{
    table_ = table;
    entries_ = entries;
    editable_ = editable;
    tableList_.SetValue(static_cast<WORD>(table));
    const HWND keys = GetDlgItem(hDlg_, ID_MICRO_KEYS);
    EnableWindow(keys, Octave() ? FALSE : TRUE);
    if (Octave())
        first_ = 0;
    else if (first_ == 0)
        first_ = MICRO_OCTAVE_REFERENCE_KEY;   // the full keyboard opens at C3
    SetScrollPos(keys, SB_CTL, Octave() ? 0 : first_, TRUE);
    for (int row = 0; row < MICRO_ROWS; ++row)
        for (int id : {ID_MICRO_NOTE, ID_MICRO_FINE, ID_MICRO_FINE_READOUT})
            EnableWindow(GetDlgItem(hDlg_, id + row), editable ? TRUE : FALSE);
    Refresh();
}

void MicroTunePage::Refresh()
{
    for (int row = 0; row < MICRO_ROWS; ++row)
        ShowRow(row);
}

void MicroTunePage::Refresh(int key)
{
    if (key >= first_ && key < first_ + MICRO_ROWS)
        ShowRow(key - first_);
}

void MicroTunePage::ShowKey(int key)
{
    if (Octave() || (key >= first_ && key < first_ + MICRO_ROWS))
        return;
    first_ = std::clamp(key < first_ ? key : key - MICRO_ROWS + 1, 0, FIRST_KEY_LAST);
    SetScrollPos(GetDlgItem(hDlg_, ID_MICRO_KEYS), SB_CTL, first_, TRUE);
    Refresh();
}

void MicroTunePage::ScrollKeys(WORD code, WORD position)
{
    if (Octave())
        return;
    int first = first_;
    switch (code) {
    case SB_LINEUP: --first; break;
    case SB_LINEDOWN: ++first; break;
    case SB_PAGEUP: first -= MICRO_ROWS; break;
    case SB_PAGEDOWN: first += MICRO_ROWS; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: first = position; break;
    case SB_TOP: first = 0; break;
    case SB_BOTTOM: first = FIRST_KEY_LAST; break;
    default: return;
    }
    first = std::clamp(first, 0, FIRST_KEY_LAST);
    SetScrollPos(GetDlgItem(hDlg_, ID_MICRO_KEYS), SB_CTL, first, TRUE);
    if (first == first_)
        return;
    first_ = first;
    Refresh();
}

int MicroTunePage::KeyOf(int id) const
{
    for (int base : {ID_MICRO_NOTE, ID_MICRO_FINE})
        if (id >= base && id < base + MICRO_ROWS)
            return first_ + id - base;
    return -1;
}

MicroTuneRow* MicroTunePage::RowOf(int id)
{
    for (int base : {ID_MICRO_NOTE, ID_MICRO_FINE})
        if (id >= base && id < base + MICRO_ROWS)
            return rows_[static_cast<std::size_t>(id - base)].get();
    return nullptr;
}

void MicroTunePage::ShowRow(int row)
{
    const int key = first_ + row;
    MicroTuneRow& r = *rows_[static_cast<std::size_t>(row)];
    const MicroTuneEntry entry = entries_[static_cast<std::size_t>(key)];
    // A note outside C#-1 .. C7 (received so) leaves the list without a line.
    r.note.SetValue(static_cast<WORD>(entry.note - MICRO_NOTE_LOWEST));
    r.fine.SetValue(static_cast<short>(entry.fine));
    const int equalKey = Octave() ? MICRO_OCTAVE_REFERENCE_KEY + key : key;
    const double pitch = MicroPitch(entry);
    char text[32];
    SetDlgItemText(hDlg_, ID_MICRO_KEY_NAME + row, Octave() ? MICRO_OCTAVE_NAMES[key] : MICRO_KEY_NAMES[key]);
    std::snprintf(text, sizeof text, "%+.1f", MicroCentsFromEqual(pitch, equalKey));
    SetDlgItemText(hDlg_, ID_MICRO_CENTS + row, text);
    std::snprintf(text, sizeof text, "%.2f", MicroHertz(pitch));
    SetDlgItemText(hDlg_, ID_MICRO_HERTZ + row, text);
}
