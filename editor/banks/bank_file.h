// Bank files on disk: the banks of a librarian's kind a file holds (wherever they stand, with their comment record), or why none, and writing one whole.
#pragma once
#include <string>
#include <vector>

#include "tx81zcmt.h"

struct BankLibrary;

enum class BankFileRead {
    Failed,    // cannot be read: missing, not a regular file, too large
    Refused,   // holds no bank of the library's kind (another kind, another instrument, cut off, empty)
    Read,
};

// What came with a bank read from a file, besides the bank.
struct BankFileExtras {
    // The file holds more than a bank file of this kind: more follows the
    // bank than its comment record (several banks in one file, other
    // messages, another program's data), or it is a bulk dump under a name
    // that is not a .syx file's. Such a file is never rewritten in place.
    bool keepFileAsIs = false;
    bool hasComments = false;   // a comment record came with it: in the file, or beside a .syx file
    COMMENT32 comments{};       // that record
    // The bank came as a bulk dump whose checksum does not add up (a bank
    // file of ours, whose frame may be stale, never says so).
    bool checksumWrong = false;
    // Failed or Refused: why, in one sentence for a musician ("It is a
    // directory.", "It holds a DX7 bank (format 9), not TX81Z voices.").
    std::string why;
};

// One bank of the library's kind found in a file.
struct OfferedBank {
    std::vector<char> bytes;    // in the library's own form: library.size bytes
    bool checksumWrong = false;
    std::string firstName;      // the names of its entries 1 and 32, trailing blanks cut
    std::string lastName;
};

// Every bank of the library's kind a file holds, in the order of the file.
struct BankFileOffer {
    BankFileRead result = BankFileRead::Failed;   // Read when banks holds one at least
    std::vector<OfferedBank> banks;
    BankFileExtras extras;   // of the file: comments (only where it holds one bank), kept as is, why not
};

// What the file name offers the library. The file is read through the one
// reader of every file kind: a bank file of ours (.VCE, .PRF, .EFF) gives
// its bank and the comment record marked as one ("CMT_FORM") right after it;
// any other file gives the bulk dumps of the library's kind wherever they
// stand among other messages (any device number; one whose checksum does not
// add up is offered all the same, and says so), and a file of the 4096 bare
// bytes of a voice bank gives that bank. A voice bank keeps the frame it
// came in (a bank file's zero or stale one too); a bare one gets a zero
// frame. A .VCE file opened as performances gives its first bytes. A .syx
// file that holds one bank takes its comments from NAME.syx.cmt. Nothing is
// changed here.
BankFileOffer OfferBanks(const BankLibrary& library, const char* name);

// Puts bank `which` (0-based) of the offer into the library's bank, and
// gives what came with it; a file of several banks is one to keep as it is.
// False, with the bank as it was, when the offer holds no such bank.
bool TakeOfferedBank(const BankLibrary& library, const BankFileOffer& offer, std::size_t which, BankFileExtras* extras);

// Reads bank `which` of those the file offers (see OfferBanks) into the
// library's bank. On Failed and Refused the bank stays as it was, and
// extras (when given) say why.
BankFileRead LoadBank(const BankLibrary& library, const char* name, BankFileExtras* extras, std::size_t which = 0);

// Writes the library's bank to the file name as one whole, through the one
// writer of every file kind: a voice bank with a valid frame for the link's
// device number (0 when it is OFF or there is no link), a performance bank
// under a .syx name as its framed bulk dump, anything else as the bank's
// bytes; every byte inside a frame 7-bit. Then the comment record: inside the
// file, or for a .syx file into NAME.syx.cmt beside it. Without comments
// (null) the record the file already has is kept. 0 when the bank is
// written, or -1 with the file as it was. A comment file beside a .syx file
// that cannot be written shows "Cannot save comments (cannot open file for
// writing)"; the bank is written all the same (0).
int StoreBank(const BankLibrary& library, const char* name, Comment32* comments);

// True when name ends in ".syx", in any case: a file of System Exclusive
// messages that other programs read as such.
bool IsSysExFileName(const char* name);
