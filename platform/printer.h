// The printer device: text written to a print queue for a device name, or appended to a file.
#pragma once

// Opens a destination for appending text: a device name (LPT1, LPT2, LPT3,
// PRN, with or without a colon, in any case) goes to the system's print
// queue (the lp command) when there is one, else to a file of that name in
// the current directory; any other name is a file, created when missing.
// Returns a handle, or -1 when the destination cannot be opened.
int OpenPrinter(const char* destination);
// Writes text; each "\n" goes out as a carriage return and line feed.
void WritePrinter(int handle, const char* text);
// Ends the output: a print job is handed to the print queue now.
void ClosePrinter(int handle);
