// The records of a file as the editors see them: what kind each is, the names of a bank's entries, its comments, the sheets the program prints.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "file_contents.h"
#include "sheet_pdf.h"

// The kind as list names it: "32 voices", "voice", "system setup".
std::string KindWords(RecordKind kind);

// How many entries a bank has (32), or 0 for a single record.
std::size_t EntryCount(const FoundRecord& record);
// Entry ix's name (0..EntryCount - 1) as the bank list shows it
// (BankEntryName: its ten characters up to a 0 byte, a byte outside
// printable ASCII as "?"), padded with spaces to ten. A single voice or
// performance gives its own name; other records ten spaces.
std::string EntryName(const FoundRecord& record, std::size_t ix);

// The bank's comment and entry ix's comment, "" where there are none.
std::string BankComment(const FoundRecord& record);
std::string EntryComment(const FoundRecord& record, std::size_t ix);

// Whether the record has sheets: voices and performances, single or in a bank.
bool HasSheets(const FoundRecord& record);
bool HoldsVoices(const FoundRecord& record);
bool HoldsPerformances(const FoundRecord& record);
// The sheet of entry ix (a single record: 0), as the program's Print writes
// it (lines ended by "\n"), titled with the voice's or performance's name. A
// single voice without its additional parameters prints as the instrument
// would hold it: every one of them 0.
PdfSheet SheetOf(const FoundRecord& record, std::size_t ix);
