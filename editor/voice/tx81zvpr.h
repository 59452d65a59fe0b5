// The voice sheet: every parameter of a voice as plain text on the printer.
#pragma once
#include <string>

#include "tx81zmid.h"

// The text of the voice sheet of v/a, each line ended by "\n" (the printer
// gets a carriage return and line feed for each): what VoicePrint writes.
std::string VoiceSheet(const VCED* v, const ACED* a);

// Appends the sheet of voice v/a to the Printer destination of the profile;
// a sheet that does not get there says so ("Cannot print to " and the
// destination).
void VoicePrint(VCED* v, ACED* a);
