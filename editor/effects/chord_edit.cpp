// Editing the chord table: the key chosen, the note a click stands for, the lists of its notes, and each change into ef and to the instrument.
#include "chord_edit.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "note_names.h"
#include "tx81zchd.h"
#include "tx81zeff.h"

namespace chord_edit {

namespace {

constexpr int KEYS = 12;
constexpr int NOTES = 4;
constexpr int HIGHEST_NOTE = 48;
constexpr int COLUMN_REACH = 20;   // half the distance between two columns
constexpr int STAFF_STEP = 4;      // between a line and the next space
constexpr int FIRST_OCTAVE = 1;    // of the staff's lowest C, two octaves below middle C (C3)

// Where the controls stand under the staff, in pixels.
constexpr int ROW_Y = 218, LABEL_X = 20, LABEL_WIDTH = 120, LIST_X = 148, LIST_STEP = 112, LIST_WIDTH = 104,
              LIST_DROP = 220, LINE_HEIGHT = 16, HINT_Y = 250, HINT_WIDTH = 600;

int selected = -1;

bool Drawn(char note) { return note >= 0 && note <= HIGHEST_NOTE; }

void ShowKey(HWND hDlg)
{
    const std::string label = "Chord of key " + NoteText(chord_staff::chord[selected]) + ":";
    SetDlgItemText(hDlg, ID_KEY_LABEL, label.c_str());
    const EFF_CHORD& chord = ef.chord_key[selected];
    for (int j = 0; j < NOTES; ++j) {
        const int id = ID_FIRST_NOTE + j;
        SendDlgItemMessage(hDlg, id, CB_RESETCONTENT, 0, 0);
        for (int note = 0; note <= HIGHEST_NOTE; ++note)
            SendDlgItemMessage(hDlg, id, CB_ADDSTRING, 0, NoteLine(selected, note).c_str());
        // A note the staff leaves out shows no line; its byte stays until one is chosen.
        SendDlgItemMessage(hDlg, id, CB_SETCURSEL, Drawn(chord.note[j]) ? static_cast<WPARAM>(chord.note[j])
                                                                          : static_cast<WPARAM>(-1), 0);
    }
}

void Choose(HWND hDlg, int key)
{
    if (key == selected)
        return;
    selected = key;
    ShowKey(hDlg);
    InvalidateRect(hDlg, nullptr, TRUE);
}

// Key's note slot takes note: in ef, on the instrument, on the staff and in its list.
void SetNote(HWND hDlg, int key, int slot, int note)
{
    char& stored = ef.chord_key[key].note[slot];
    if (stored == note)
        return;
    stored = static_cast<char>(note);
    MidiParam(static_cast<char>(FIRST_CHORD_PARAMETER + NOTES * key + slot), GROUP_EFFBD)
        .SendParam(static_cast<char>(note));
    if (key == selected)
        SendDlgItemMessage(hDlg, ID_FIRST_NOTE + slot, CB_SETCURSEL, static_cast<WPARAM>(note), 0);
    InvalidateRect(hDlg, nullptr, TRUE);
}

HWND Make(HWND hDlg, const char* kind, DWORD style, int id, int x, int width, int y, int height)
{
    return CreateWindow(kind, "", WS_CHILD | WS_VISIBLE | style, x, y, width, height, hDlg, static_cast<HMENU>(id), 0,
                        nullptr);
}

} // namespace

int ColumnAt(int x)
{
    for (int k = 0; k < KEYS; ++k)
        if (std::abs(x - chord_staff::ColumnCentre(k)) < COLUMN_REACH)
            return k;
    return -1;
}

int NoteAt(int key, int y)
{
    if (key < 0 || key >= KEYS)
        return -1;
    int best = -1;
    int bestDistance = STAFF_STEP;
    for (int note = 0; note <= HIGHEST_NOTE; ++note) {
        const chord_staff::PosNote& place = chord_staff::pn[static_cast<std::size_t>(key + note)];
        const int distance = std::abs(chord_staff::PlaceY(place) - y);
        if (!place.sharp && distance < bestDistance) {
            best = note;
            bestDistance = distance;
        }
    }
    return best;
}

int NoteToMove(const EFF_CHORD& chord, int note)
{
    int best = 0;
    int bestDistance = HIGHEST_NOTE + 1;
    for (int j = 0; j < NOTES; ++j) {
        if (!Drawn(chord.note[j]))
            continue;
        const int distance = std::abs(chord.note[j] - note);
        if (distance < bestDistance) {
            best = j;
            bestDistance = distance;
        }
    }
    return best;
}

std::string NoteLine(int key, int note)
{
    key = std::clamp(key, 0, KEYS - 1);
    note = std::clamp(note, 0, HIGHEST_NOTE);
    const int pitch = key + note;   // 0 = the staff's lowest C
    const int shift = note - 24;
    const std::string german = std::string(chord_staff::chord[pitch % KEYS]) + std::to_string(pitch / KEYS + FIRST_OCTAVE) +
                               " (" + (shift >= 0 ? "+" : "") + std::to_string(shift) + ")";
    return NoteText(german.c_str());
}

void Open(HWND hDlg)
{
    Make(hDlg, "static", SS_LEFT, ID_KEY_LABEL, LABEL_X, LABEL_WIDTH, ROW_Y + 2, LINE_HEIGHT);
    for (int j = 0; j < NOTES; ++j)
        Make(hDlg, "combobox", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, ID_FIRST_NOTE + j, LIST_X + LIST_STEP * j,
             LIST_WIDTH, ROW_Y, LIST_DROP);
    const HWND hint = Make(hDlg, "static", SS_LEFT, ID_HINT, LABEL_X, HINT_WIDTH, HINT_Y, LINE_HEIGHT);
    SetWindowText(hint, "Click the staff to move the chord's nearest note there, or choose its notes above.");
    selected = 0;
    ShowKey(hDlg);
}

void Close() { selected = -1; }

void Clicked(HWND hDlg, int x, int y)
{
    const int key = ColumnAt(x);
    if (key < 0 || selected < 0)
        return;
    Choose(hDlg, key);
    const int note = NoteAt(key, y);
    if (note >= 0)
        SetNote(hDlg, key, NoteToMove(ef.chord_key[key], note), note);
}

bool Command(HWND hDlg, WPARAM id, WORD notification)
{
    if (id < ID_FIRST_NOTE || id >= ID_FIRST_NOTE + NOTES || selected < 0)
        return false;
    if (notification == CBN_SELCHANGE) {
        const LONG line = SendDlgItemMessage(hDlg, static_cast<int>(id), CB_GETCURSEL, 0, 0);
        if (line >= 0 && line <= HIGHEST_NOTE)
            SetNote(hDlg, selected, static_cast<int>(id) - ID_FIRST_NOTE, static_cast<int>(line));
    }
    return true;
}

int SelectedKey() { return selected; }

} // namespace chord_edit
