// Performance bank conversions between a packed bank slot and the edit record, the default bank, and the performance librarian.
#pragma once
#include "bank_library.h"
#include "tx81zmid.h"
#include "user.h"

// Unpacks performance slot ix of pmem into pced; every field is written and
// bit 7 of the packed bytes, which no field owns, is ignored. ix must be
// 0..31; it is not checked.
void Pmem2Pced(unsigned ix, PCED* pced, const PMEM* pmem);
// Packs pced into slot ix (0..31, not checked). A packed field takes the value
// cut to its width (Nshift 64 is stored as 0); bits no field owns stay as
// they were.
void Pced2Pmem(unsigned ix, PMEM* pmem, const PCED* pced);
// Whether performance slot ix (0..31, not checked) holds the same
// performance in both banks: every field of its edit record alike; bit 7 of
// the packed bytes is not compared.
bool SamePerf(const PMEM& a, const PMEM& b, unsigned ix);
// Every slot becomes the default performance "INIT-INIT!": instrument k plays
// voice I01 + k on channel k + 1, one note, full key range, both outputs.
// Bit 7 of the packed bytes is left as it was.
void init_perf(PMEM* pmem);

//
// The performance librarian: one bank of 32 performances in memory, its bank
// file (.PRF: the 2432 bank bytes, then the comment record) and its comments,
// exactly as the voice librarian keeps voices. The operations are called from
// the performance editor's menu with its dialog hDlg and its record pb.
// Results: 1 = done (pb may hold another performance now), 2 = cancelled or
// nothing changed, -1 = the bank file could not be read. Failures are shown
// through Problem.
//
namespace perf_librarian {

constexpr long BANK_FILE_COMMENTS = sizeof(PMEM);   // 2432: where a bank file's comment record starts

extern PMEM pmem_bnk;          // the bank; all 0 at start (32 slots with empty names)
extern int curr_perf;          // 0..31, the slot the current performance belongs to; 0 at start
extern char MyFileName[BANK_PATH_SIZE];   // the bank's file, an absolute path; empty while it has none
extern BankFileState bank_state;   // changes not saved, a file kept as it is
extern Comment32* cmt;         // the bank's comments; null while it has none
extern PCED* pb0;              // the record OK in the bank list unpacks the chosen performance into

// The performance bank for the operations all librarians share.
extern const BankLibrary PERF_LIBRARY;

// Replaces the comments by empty ones.
void AllocComment();
// Replaces the comments by those stored in the bank file fname; none (cmt
// null) when that file cannot be opened for them.
void AllocComment(const char* fname);

}  // namespace perf_librarian

// Asks "Are You Sure?"; on OK makes a new bank of 32 "INIT-INIT!"s with empty
// comments and no file, and runs the bank list. 1, or 2 when not confirmed.
int CreateBankFile(HWND hDlg, PCED* pb);
// Runs the open dialog on "*.PRF" and reads the chosen bank file (2432 bytes
// and its comments, or a performance bank bulk dump of 2450 bytes), then runs
// the bank list and gives its result. 2 when the dialog is cancelled; -1 when
// the file cannot be read, is shorter than the bank or is a damaged dump
// ("Cannot read bank file " and the name; bank, file name and comments stay).
int ReadBankFile(HWND hDlg, PCED* pb);
// Receives the synth's 32 performances as the bank (file name cleared,
// comments empty), then runs the bank list and gives its result. 2 when
// nothing came ("Cannot receive bank file"; the bank stays as it was).
int ReceiveBankFile(HWND hDlg, PCED* pb);
// Runs the bank list "ReadVceDlg": OK (1) unpacks the chosen slot into pb and
// makes it curr_perf; CANCEL gives 2 (-1 when the dialog cannot be created).
int ReadPerfFromBankFile(HWND hDlg, PCED* pb);
// Packs pb into slot curr_perf (memory only).
void WritePerfToBankFile(HWND hDlg, const PCED* pb);
// Packs the current performance into its slot, asks for a new name with the
// save-as dialog ("*.PRF") and writes the bank and its comments there; the
// name becomes the bank's file. A write that fails shows "Cannot write to
// bank file " and the name and changes no name.
void WriteToAnotherBankFile(HWND hDlg, const PCED* pb);
// Packs the current performance into its slot and writes the bank and its
// comments to the bank's file; a bank without file goes through WriteToAnotherBankFile.
void WriteBankFile(HWND hDlg, const PCED* pb);
// Writes the bank as it is (the current performance not packed) to its file,
// then its comments, and releases them. A write that fails (also for a bank
// without file) shows "Cannot write to bank file " and the name, and keeps them.
void ClosePerfBankFile();
// "Send Bank...": asks first, sends the bank's 32 performances to the synth
// as one bulk dump and, with "Verify bank sends" on, checks the 24 the synth
// keeps (see SendBank). 1 when sent (and kept); 2 when cancelled, when the
// send fails ("Cannot send bank file") or when the synth did not keep them.
int SendBankFile(HWND hDlg, PCED* pb);

// The bank list of the performance bank, on the dialog "ReadVceDlg".
BOOL READPERFDLG(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
