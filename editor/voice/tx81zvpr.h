// The voice sheet: every parameter of a voice as plain text on the printer.
#pragma once
#include "tx81zmid.h"

// Appends the sheet of voice v/a to the Printer destination of the profile;
// a sheet that does not get there says so ("Cannot print to " and the
// destination).
void VoicePrint(VCED* v, ACED* a);
