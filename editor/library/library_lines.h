// The lines of the Library window: a record of the results, its places and what the library holds, in the window's words.
#pragma once
#include <string>
#include <vector>

#include "library.h"

// "BRASS 1\tALG 5\t3 places\tbanks.syx 1:5": name (a favourite's marked
// with a star), algorithm (voices only), places, and the first place by the
// file's own name (an archive's entry by its name inside), bank and slot.
// A Similar result ends with how much alike it is: "\t92% alike".
std::string ResultLine(const LibraryEntry& entry, bool similar);
// A line between groups of results that stands for no record ("--- Same name, another sound ---").
std::string GroupLine(const std::string& text);

// "Found in 3 places: banks.syx 1:5 (BRASS 1), old.syx 2:17 (HORNS) ..."; as
// many as fit a line of about 120 characters, then "and N more".
std::string PlacesLine(const LibraryRecord& record);
// A performance's instruments that play: "Plays: 1 I05 Brass 1, 2 A12, ..."
// (the voice's name where the file says which it is).
std::string InstrumentsLine(const std::vector<InstrumentVoice>& instruments);
// "12,345 voices, 456 performances, 78 effects from 1,234 files; 3 files refused"
// (", 9 tuning tables" after the effects where there are some)
std::string CountsLine(const LibraryCounts& counts);

// A number with a comma between thousands: 12,345.
std::string Thousands(long long number);
// A file of the library by its own name: the last part of its path, or of an archive's entry.
std::string ShortFileName(const std::string& path);

// Tags as the window's field shows them ("pad, warm") and as it is typed back (split at commas).
std::string TagsText(const std::vector<std::string>& tags);
std::vector<std::string> TagsOf(const std::string& text);
