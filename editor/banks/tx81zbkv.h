// Voice bank conversions between a packed bank slot and the edit records, the new bank, and the voice librarian.
#pragma once
#include "bank_library.h"
#include "tx81zmid.h"
#include "user.h"

// Unpacks voice slot ix of vm into vb and ab; every field of both is written,
// and the bits of a packed byte that no field owns are ignored. ix must be
// 0..31; it is not checked.
void Vmem2VbAb(unsigned ix, VCED* vb, ACED* ab, const VMEM_BANK* vm);
// Packs vb and ab into slot ix (0..31, not checked). A packed field takes the
// value cut to its width (det 9 is stored as 1); the bits no field owns, the
// slot's dummy bytes and the frame bytes stay as they were.
void VbAb2Vmem(unsigned ix, VMEM_BANK* vm, const VCED* vb, const ACED* ab);
// Whether voice slot ix (0..31, not checked) holds the same voice in both
// banks: every field of its edit records alike. The six bytes only the DX21
// reads, the bits no field owns and the slot's dummy bytes are not compared:
// the TX81Z need not keep them.
bool SameVoice(const VMEM& a, const VMEM& b, unsigned ix);
// A new bank: all 4104 bytes 0, frame included, then 32 voices "INIT VOICE"
// (ALG 2, every operator at coarse 4, ratio 1.00, detune 3).
void init_voice(VMEM_BANK* vmem_bnk);

//
// The voice librarian: one bank of 32 voices in memory, its bank file (the
// 4104 bank bytes, then the comment record) and its comments. The operations
// are called from the voice editor's menu with the editor's dialog hDlg (the
// owner of the librarian's dialogs) and its records vb and ab. Results: 1 =
// done (vb/ab may hold another voice now), 2 = cancelled or nothing changed,
// -1 = the bank file could not be read. Failures are shown through Problem.
//
// The librarian's state. The performance and effect librarians keep state of
// the same names; each lives in its own namespace.
namespace voice_librarian {

constexpr long BANK_FILE_COMMENTS = sizeof(VMEM_BANK);   // 4104: where a bank file's comment record starts

extern VMEM_BANK vmem_bnk;     // the bank; all 0 at start (32 slots with empty names)
extern int curr_voice;         // 0..31, the slot the current voice belongs to; 0 at start
extern char MyFileName[BANK_PATH_SIZE];   // the bank's file, an absolute path; empty while it has none
extern BankFileState bank_state;   // changes not saved, a file kept as it is
extern Comment32* cmt;         // the bank's comments; null while it has none

// The voice bank for the operations all librarians share.
extern const BankLibrary VOICE_LIBRARY;

// Replaces the comments by empty ones.
void AllocComment();
// Replaces the comments by those stored in the bank file fname; none (cmt
// null) when that file cannot be opened for them.
void AllocComment(const char* fname);

}  // namespace voice_librarian

// Asks "Are You Sure?"; on OK makes a new bank of 32 "INIT VOICE"s with empty
// comments and no file, and runs the bank list. 1, or 2 when not confirmed.
int CreateBankFile(HWND hDlg, VCED* vb, ACED* ab);
// Runs the open dialog on "*.VCE" and reads the chosen bank file (4104 bytes
// and its comments), then runs the bank list and gives its result. 2 when the
// dialog is cancelled; -1 when the file cannot be read or is shorter than the
// bank: "Cannot read bank file " and the name is shown, and bank, file name
// and comments stay as they were.
int ReadBankFile(HWND hDlg, VCED* vb, ACED* ab);
// Receives the synth's 32 voices as the bank (file name cleared, comments
// empty), then runs the bank list and gives its result. 2 when nothing came
// ("Cannot receive bank file"; the bank stays as it was).
int ReceiveBankFile(HWND hDlg, VCED* vb, ACED* ab);
// Runs the bank list "ReadVceDlg": OK (1) unpacks the chosen slot into vb
// and ab and makes it curr_voice; CANCEL gives 2 (-1 when the dialog
// cannot be created).
int ReadVoiceFromBankFile(HWND hDlg, VCED* vb, ACED* ab);
// Packs vb and ab into slot curr_voice (memory only).
void WriteVoiceToBankFile(HWND hDlg, const VCED* vb, const ACED* ab);
// Packs the current voice into its slot, asks for a new name with the
// save-as dialog and writes the bank and its comments there; the name becomes
// the bank's file. A write that fails shows "Cannot write to bank file " and
// the name and changes no name.
void WriteToAnotherBankFile(HWND hDlg, const VCED* vb, const ACED* ab);
// Packs the current voice into its slot and writes the bank and its comments
// to the bank's file; a bank without file goes through WriteToAnotherBankFile.
void WriteBankFile(HWND hDlg, const VCED* vb, const ACED* ab);
// Writes the bank as it is (the current voice not packed) to its file, then
// its comments, and releases them. A write that fails (also for a bank
// without file) shows "Cannot write to bank file " and the name, and keeps them.
void CloseVoiceBankFile();
// "Send Bank...": asks first, sends the bank's 32 voices to the synth as one
// bulk dump and, with "Verify bank sends" on, checks what the synth kept
// (see SendBank). 1 when sent (and kept); 2 when cancelled, when the send
// fails ("Cannot send bank file") or when the synth did not keep the bank.
int SendBankFile(HWND hDlg, VCED* vb, ACED* ab);
