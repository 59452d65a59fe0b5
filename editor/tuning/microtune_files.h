// The MicroTune editor's files: a Scala scale (with its keyboard mapping) imported, a table exported as .scl and .kbm, the tables opened from and saved to a .syx file.
#pragma once
#include <span>
#include <string>

#include "microtune.h"
#include "microtune_link.h"
#include "scala.h"
#include "user.h"

// Asks for a scale (.scl), then whether a keyboard mapping (.kbm) places it
// on the keys and, if so, for that file; imports the scale into the table of
// that kind. False when the musician cancelled, or when a file cannot be read
// or the scale does not fit the table: a box then says "Cannot read scale
// NAME" (or the mapping's) with the line at fault, or why the scale does not
// fit; nothing is changed.
bool ImportScala(HWND hDlg, MicroTableKind kind, MicroImport& import);

// Asks for a name NAME.scl and writes the table there as a scale, and the
// keyboard mapping that plays it as NAME.kbm beside it; each file written
// beside and renamed into place. A file that cannot be written says so:
// "Cannot write to file NAME". False when nothing was written.
bool ExportScala(HWND hDlg, MicroTableKind kind, std::span<const MicroTuneEntry> table);

// The tables a .syx file holds, as read by OpenTableFile.
struct MicroTablesRead {
    bool octave = false;
    bool full = false;
    MicroOctaveTable octaveTable;
    MicroFullTable fullTable;
};
// Asks for a .syx file and takes the micro-tuning tables it holds; false
// when cancelled, or when it holds none ("Cannot read file NAME" and why).
bool OpenTableFile(HWND hDlg, MicroTableKind shown, MicroTablesRead& read);
// Asks for a name and writes the table there as its bulk dump for the link's
// device number, beside and renamed into place; false when nothing was written.
bool SaveTableFile(HWND hDlg, MicroTableKind kind, std::span<const MicroTuneEntry> table);
