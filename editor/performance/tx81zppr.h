// The performance sheet: one performance as plain text on the printer, one column per instrument.
#pragma once
#include <string>

#include "tx81zmid.h"

// The text of the sheet of performance p, each line ended by "\n" (the
// printer gets a carriage return and line feed for each): what PerfPrint
// writes.
std::string PerfSheet(const PCED* p);

// Appends the sheet of performance p to the Printer destination of the
// profile; a sheet that does not get there (the destination cannot be
// opened, the disk is full) says so: "Cannot print to " and the name. A
// record byte no table has a text for (a damaged file or bank) prints as its
// number.
void PerfPrint(PCED* p);
// The voice code of voice 128 * hi + lo into s (6 characters at least):
// "I01" .. "I32", "A01" .. "D32"; the number itself for bytes no voice has.
// Returns s.
char* Voice(char* s, char hi, char lo);
// The name of MIDI note `note` into s (6 characters at least): 0 is "C-2",
// 60 "C3", 127 "G8"; the number itself above 127. Returns s.
char* Note1(char* s, int note);
