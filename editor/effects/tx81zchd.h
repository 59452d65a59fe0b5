// The chord staff: the effect's chord table drawn as note heads on a grand staff, one column per key.
#pragma once
#include <array>

#include "gdi.h"
#include "tx81zmid.h"
#include "user.h"

// Runs as ModalDialog("BLANK", CHORD_DIAL, hDlg) from the effect editor and
// draws the chords of ef, which a click on the staff or the lists under it
// edit (chord_edit.h). The cancel key, Enter and the right button close it.
BOOL CHORD_DIAL(HWND hDlg, UINT mess, WPARAM wParam, LPARAM lParam);

namespace chord_staff {

// Where one pitch is drawn: staff, position on it and whether a sharp goes before it.
struct PosNote {
    short system;   // 0 upper (treble) staff, 1 lower (bass) staff
    short pos;      // 1 = the staff's top line; odd = lines, even = spaces; 0 and below above the staff
    short sharp;    // 1: a "#" before the note head
};

constexpr int PITCHES = 60;   // C two octaves below middle C (0) .. the B two octaves above it (59)
extern const std::array<PosNote, PITCHES> pn;
// Column labels C .. H: "B" is B flat and "H" B natural.
extern const char* const chord[12];

// Draws the whole staff and the chords of ef into the window, the column of
// the key chosen for editing (see chord_edit.h) marked behind it.
void MyPaint(HWND hWnd);
// Where column i's (0..11) note heads stand, and the height of a pitch's place, in pixels.
int ColumnCentre(int i);
int PlaceY(const PosNote& Pos);
// The ledger lines column i (0..11) can need, whether its chord uses them or not.
void PutLeadLines(HDC hDC, int i);
// Note (a stored chord note, 24 = the key itself) of the chord of key
// chord_key (0..11): 1 with its place in Pos, or 0 for a note that is not
// drawn (above 48 or with the top bit set).
int NoteToPos(int chord_key, char Note, PosNote& Pos);
// One note head, with its sharp, in column i.
void PutNote(HDC hDC, int i, const PosNote& Pos);
// Column chord_key's label and the notes of its chord that can be drawn.
void PutChord(HDC hDC, int chord_key, char note1, char note2, char note3, char note4);

}  // namespace chord_staff
