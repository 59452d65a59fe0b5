// What the voice, performance and effect librarians share: a bank of 32 entries with its file, its comments and its bank list.
#pragma once
#include "file_contents.h"
#include "user.h"

class Comment32;

constexpr int BANK_ENTRIES = 32;
constexpr int BANK_PATH_SIZE = 1024;   // a bank file's absolute path and its terminator

// What a librarian knows of its bank beyond the bank itself.
struct BankFileState {
    bool changed = false;        // the bank holds changes no file has
    bool keepFileAsIs = false;   // its file holds more than this bank: saved only under a new name
};

// One librarian's bank as the shared operations see it. Each librarian keeps
// its state in its own namespace (the bank, MyFileName, cmt, the current
// entry) and describes it here once; the operations below work on that state.
struct BankLibrary {
    char* bank;                        // the bank in memory
    int size;                          // its bytes; a bank file's comment record starts right after them
    // What the bank is among the records files hold: a voice bank (its bytes
    // begin and end with its bulk dump's frame), a performance or an effect bank.
    RecordKind kind;
    const char* pattern;               // what the file dialogs list: "*.VCE"
    const char* extension;             // appended to a name without one: ".VCE"
    const char* clearCaption;          // the caption of New Bank's question
    const char* kindName;              // what the bank holds, in the questions about it: "voice"
    char* fileName;                    // the bank's file, an absolute path (BANK_PATH_SIZE); empty while it has none
    Comment32** comments;              // the bank's comments; null while it has none
    int* current;                      // the entry the editor's record belongs to, 0..31
    const char* (*EntryName)(int ix);  // the 10 name bytes of entry ix (0..31)
    void (*Unpack)(int ix);            // copies entry ix (0..31) into the editor's record
    DialogProc ListDialog;             // the librarian's bank list procedure (READVCEDLG ...)
    BankFileState* state = nullptr;    // changes not saved, a file kept as it is
    // The bank list's labels of the list and of the entry comment ("&Effects:",
    // "Effect &comment:"); null keeps the dialog's own, which name voices.
    const char* listLabel = nullptr;
    const char* entryCommentLabel = nullptr;
    // Sends entry ix (0..31) to the instrument's edit buffer as one dump, so
    // that it is heard while the bank list is open; the editor's record stays
    // as it is. Null: the list sends nothing.
    void (*Audition)(int ix) = nullptr;
    // Sends the record the editor holds back to the edit buffer, after an
    // audition that CANCEL ends. Null: nothing is sent back.
    void (*SendBack)() = nullptr;
};

// Replaces the comments by empty ones.
void AllocComment(const BankLibrary& library);
// Replaces the comments by those stored in the bank file fname after the
// bank's bytes; none (null) when that file cannot be opened for them.
void AllocComment(const BankLibrary& library, const char* fname);

// Shows text followed by name in the error box.
void ShowNamed(const char* text, const char* name);

// Asks "Are You Sure?" under the librarian's caption; true on OK.
bool ConfirmNewBank(const BankLibrary& library);

// Runs the bank list "ReadVceDlg" with the library's ListDialog: OK (1) unpacks the chosen
// entry through Unpack and makes it the current one; CANCEL gives 2. Each
// entry the musician selects is auditioned (Audition); CANCEL after that
// sends the editor's record back (SendBack); a double click is OK.
int RunBankList(const BankLibrary& library, HWND hDlg);

// Runs the open dialog on the library's pattern (first asking to save the
// bank's changes, see MaySetBankAside) and reads the chosen bank file with
// its comments (see OfferBanks), then runs the bank list and gives its
// result. A file of several banks of this kind asks which one opens first
// ("CHOOSEBANK"), and is then kept as it is; a bank whose dump does not add
// up opens with a word about its checksum. 2 when the dialog or a question
// is cancelled; -1 when the file holds no bank of this kind: "Cannot read
// bank file " and the name is shown with why on a line of its own, and
// bank, file name, comments and the editor's title stay as they were.
int OpenBankFile(const BankLibrary& library, HWND hDlg);

// Asks for a new name with the save-as dialog and writes the bank and its
// comments there (see StoreBank); the name becomes the bank's file. A write
// that fails shows "Cannot write to bank file " and the name and changes no
// name. True when the bank was written.
bool SaveBankAs(const BankLibrary& library, HWND hDlg);
// Writes the bank and its comments to the bank's file; a bank without file,
// or one whose file holds more than it (several banks), goes through
// SaveBankAs. True when the bank was written.
bool SaveBank(const BankLibrary& library, HWND hDlg);
// Writes the bank to its file with its comments, and releases them. A write
// that fails (also for a bank without file) shows "Cannot write to bank file "
// and the name, and keeps them. A file that holds more than the bank is not
// rewritten: the bank goes through SaveBankAs first.
void CloseBank(const BankLibrary& library);

// The name of the bank's file without its directory, the file Save Bank
// writes; empty while the bank has none (Save Bank then asks for one).
const char* BankFileName(const BankLibrary& library);

// The "&Save " of an entry changed the bank.
void BankChanged(const BankLibrary& library);
// The bank was replaced by a new or received one: no file, empty comments,
// nothing to save.
void BankReplaced(const BankLibrary& library);
// Before the bank is dropped (New Bank, Open Bank, Receive Bank, closing the
// editor or the program): when it holds changes no file has, asks "Save
// changes to the voice bank NAME?" (the performance bank, the effect bank;
// Yes, No, Cancel). Yes saves as Save Bank does;
// true when the bank may go (saved, No, or nothing to save), false on Cancel
// or when the save did not happen.
bool MaySetBankAside(const BankLibrary& library, HWND hDlg);

// The bank list's dialog procedure for the library; each librarian's own
// procedure (READVCEDLG ...) hands its messages here.
BOOL BankListDialog(const BankLibrary& library, HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
