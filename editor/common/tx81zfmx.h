// Operator frequency tables and the ratio and hertz texts the TX81Z shows.
#pragma once
#include "tx81zmid.h"

// Ratio x 100 by coarse value (row 0..63) and fine value (column 0..15), as
// the instrument lists them; 0 marks a fine step that row does not have.
extern const short freq_matrix[64][16];

// Ratio text, two characters, a dot and two decimals with blanks for leading
// zeros ("  .50", " 1.00", "27.57"): 5 characters and a terminator, so buf
// must hold 6 bytes; returns buf. A fine step the row does not have shows the
// row's fine 0 ratio. Only crs & 63 and fine & 15 are used, so any byte, a
// negative one too, stays inside the table.
char* freq_string(char* buf, char crs, char fine);
// Fixed frequency 2^range x step in hertz as "%5uHz" ("   15Hz" .. "32640Hz"):
// 7 characters and a terminator, so buf must hold 8 bytes; returns buf.
// Coarse 0..3 count fine up to 7 only (steps 8..15); above, coarse / 4 picks
// the group of 16 steps. Only range & 7, crs & 63 and fine & 15 are used, so
// no byte makes the text longer.
char* freq_string_fixed(char* buf, char range, char crs, char fine);
// Frequency text of screen operator i (0 = OP1 .. 3 = OP4; any other value
// means OP1, as fix() does) of the voice v/a into astr, which must hold 8
// bytes: the fixed text when the operator's fix is set, else the ratio text.
void freq(char* astr, int i, const VCED* v, const ACED* a);
