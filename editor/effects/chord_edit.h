// Editing the chord table on the chord staff: a click moves a chord's nearest note there, the lists under the staff hold the chosen key's four notes; each change goes to the instrument as one of the effect's parameter changes.
#pragma once
#include <string>

#include "tx81zmid.h"
#include "user.h"

namespace chord_edit {

// Controls made under the staff when it opens.
constexpr int ID_KEY_LABEL = 601, ID_FIRST_NOTE = 602, ID_HINT = 606;   // the notes' lists 602 .. 605
// Key k's note j is the effect's parameter 7 + 4 k + j, its byte in EFFBD.
constexpr int FIRST_CHORD_PARAMETER = 7;

// The key column (0..11) whose note heads lie nearest x, within half the
// distance between columns; -1 beside them.
int ColumnAt(int x);
// The chord note (0..48) a click at height y in key's column stands for:
// the natural note drawn nearest to y, within a staff step; -1 for none.
int NoteAt(int key, int y);
// Which of a chord's four notes a click on note moves: the one drawn
// nearest in pitch (the first of equals), the first when none is drawn.
int NoteToMove(const EFF_CHORD& chord, int note);
// The line of a note's list: "G3 (+7)", the staff's note names (in the
// configured naming) with the octave middle C begins (C3), and its shift
// from the key. A key outside
// 0..11 or a note outside 0..48 is taken as the nearest of them.
std::string NoteLine(int key, int note);

// The staff opens: the lists for key C are made under it.
void Open(HWND hDlg);
// The staff closes: nothing is chosen any more.
void Close();
// A left click at (x, y): the key under it is chosen, and a click on the
// staff moves that chord's nearest note to the note clicked.
void Clicked(HWND hDlg, int x, int y);
// A command of the staff's window; true when it was one of the lists' (done).
bool Command(HWND hDlg, WPARAM id, WORD notification);
// The key being edited, -1 while the staff is closed.
int SelectedKey();

} // namespace chord_edit
