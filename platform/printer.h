// The printer device: text written to a print queue for a device name, or appended to a file.
#pragma once
#include <string>

// Opens a destination for appending text: a device name (LPT1, LPT2, LPT3,
// PRN, with or without a colon, in any case) goes to the system's print
// queue (the lp command) when there is one, else to a file of that name in
// the current directory; any other name is a file, created when missing, or
// a character device (opened without waiting for it). Returns a handle, or -1
// when the destination cannot be opened or is something else (a FIFO, a
// directory).
// A directory given is where a file named without one is made, also the
// file of a device name without print queue (else the current directory).
int OpenPrinter(const char* destination, const char* directory = nullptr);
// Writes text; each "\n" goes out as a carriage return and line feed.
void WritePrinter(int handle, const char* text);
// The text as WritePrinter sends it: each "\n" as a carriage return and line feed.
std::string PrinterText(const char* text);
// Ends the output: a print job is handed to the print queue now. 0 when all
// of the text reached the destination; -1 when some of it did not (a full
// disk, the print queue refusing the job) or the handle is unknown.
int ClosePrinter(int handle);
