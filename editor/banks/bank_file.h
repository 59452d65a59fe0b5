// Bank files on disk: what a file holds (the bank, perhaps inside its bulk dump, its comment record, anything more), and writing one whole.
#pragma once
#include "tx81zcmt.h"

struct BankLibrary;

enum class BankFileRead {
    Failed,    // cannot be opened, is not a regular file, or is shorter than the bank
    Refused,   // a bulk dump of another kind or instrument, or a damaged one
    Read,
};

// What came with a bank read from a file, besides the bank.
struct BankFileExtras {
    // The file holds more than a bank file of this kind: more follows the
    // bank than its comment record (several banks in one file, another
    // program's data), or it is a bulk dump under a name that is not a .syx
    // file's. Such a file is never rewritten in place.
    bool keepFileAsIs = false;
    bool hasComments = false;   // a comment record came with it: in the file, or beside a .syx file
    COMMENT32 comments{};       // that record
};

// Reads the bank of the file name into the library's bank. A voice bank (its
// frame is part of the bank) opens with whatever frame it has, zero or stale,
// unless the frame names another format: Refused. Where the library's bank
// travels inside a bulk dump (a performance bank), a file that starts with
// that dump (any device number) gives the bank inside it when the dump is
// whole and its checksum right (Refused otherwise); any other file gives its
// first bytes. A comment record is taken only where it is marked as one
// ("CMT_FORM") right after the bank, or from NAME.syx.cmt for a .syx file.
// On Failed and Refused the bank stays as it was.
BankFileRead LoadBank(const BankLibrary& library, const char* name, BankFileExtras* extras);

// Writes the library's bank to the file name as one whole: a voice bank with
// a valid frame for the link's device number (0 when it is OFF), a
// performance bank under a .syx name as its framed bulk dump, anything else
// as the bank's bytes. Then the comment record: inside the file, or for a
// .syx file into NAME.syx.cmt beside it. Without comments (null) the record
// the file already has is kept. 0 when the bank is written, or -1 with the
// file as it was. A comment file beside a .syx file that cannot be written
// shows "Cannot save comments (cannot open file for writing)"; the bank is
// written all the same (0).
int StoreBank(const BankLibrary& library, const char* name, Comment32* comments);

// True when name ends in ".syx", in any case: a file of System Exclusive
// messages that other programs read as such.
bool IsSysExFileName(const char* name);
