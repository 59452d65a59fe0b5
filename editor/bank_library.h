// What the voice, performance and effect librarians share: a bank of 32 entries with its file, its comments and its bank list.
#pragma once
#include "user.h"

class Comment32;

constexpr int BANK_ENTRIES = 32;

// The bulk dump a bank travels in, when a file of that dump (a .syx file of
// another program) may be opened as a bank: F0 43 0n, the format, the byte
// count (high, low), the ten name characters of a named dump, the bank's
// bytes, the checksum and F7.
struct BankFrame {
    char format;        // byte 3: the format number, or 0x7E for a named dump
    const char* name;   // the ten name characters of a named dump; null for a numbered one
};

// One librarian's bank as the shared operations see it. Each librarian keeps
// its state in its own namespace (the bank, MyFileName, cmt, the current
// entry) and describes it here once; the operations below work on that state.
struct BankLibrary {
    char* bank;                        // the bank in memory
    int size;                          // its bytes; a bank file's comment record starts right after them
    const char* pattern;               // what the file dialogs list: "*.VCE"
    const char* extension;             // appended to a name without one: ".VCE"
    const char* clearCaption;          // the caption of New Bank's question
    char* fileName;                    // the bank's file (128 characters); empty while it has none
    Comment32** comments;              // the bank's comments; null while it has none
    int* current;                      // the entry the editor's record belongs to, 0..31
    const char* (*EntryName)(int ix);  // the 10 name bytes of entry ix (0..31)
    void (*Unpack)(int ix);            // copies entry ix (0..31) into the editor's record
    DialogProc ListDialog;             // the librarian's bank list procedure (READVCEDLG ...)
    const BankFrame* frame = nullptr;  // the bank's bulk dump, when a file of it opens as a bank
    // The bank list's labels of the list and of the entry comment ("&Effects:",
    // "Effect &comment:"); null keeps the dialog's own, which name voices.
    const char* listLabel = nullptr;
    const char* entryCommentLabel = nullptr;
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
// entry through Unpack and makes it the current one; CANCEL gives 2.
int RunBankList(const BankLibrary& library, HWND hDlg);

// Runs the open dialog on the library's pattern and reads the chosen file's
// first `size` bytes and its comments, then runs the bank list and gives its
// result. 2 when the dialog is cancelled; -1 when the file cannot be read or
// is shorter than the bank: "Cannot read bank file " and the name is shown,
// and bank, file name, comments and the editor's title stay as they were.
// Where the library names a frame, a file that starts with that frame's head
// (any device number, whatever its extension) is read as the bulk dump: the
// bank's bytes inside it are taken when the file holds the whole dump (more
// may follow it), its checksum is right and it ends in F7 (else "Cannot read bank file " as
// above). Such a bank comes with empty comments and no bank file, so that
// saving it asks for a bank file of the librarian's own kind and never
// writes over the dump.
int OpenBankFile(const BankLibrary& library, HWND hDlg);

// Asks for a new name with the save-as dialog and writes the bank and its
// comments there; the name becomes the bank's file. A write that fails
// shows "Cannot write to bank file " and the name and changes no name.
void SaveBankAs(const BankLibrary& library, HWND hDlg);
// Writes the bank and its comments to the bank's file; a bank without file
// goes through SaveBankAs.
void SaveBank(const BankLibrary& library, HWND hDlg);
// Writes the bank to its file, then its comments, and releases them. A write
// that fails (also for a bank without file) shows "Cannot write to bank file "
// and the name, and keeps them.
void CloseBank(const BankLibrary& library);

// The bank list's dialog procedure for the library; each librarian's own
// procedure (READVCEDLG ...) hands its messages here.
BOOL BankListDialog(const BankLibrary& library, HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
