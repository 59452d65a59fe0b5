// The default effect, the default effect bank and the effect librarian.
#pragma once
#include "bank_library.h"
#include "tx81zmid.h"
#include "user.h"

constexpr int NUMEFFECTS = 32;

// The default effect: delay time 0, no pitch shift (24), feedback 3, level 50,
// pan by LFO from output I to II over range 20, and for every key the chord of
// the key itself, the fifth above, the octave above and the third above that.
constexpr EFFBD default_effect()
{
    EFFBD e{.ef1t = 0, .ef1p = 24, .ef1f = 3, .ef1l = 50, .ef2s = 0, .ef2d = 0, .ef2r = 20, .chord_key = {}};
    for (EFF_CHORD& chord : e.chord_key)
        chord = EFF_CHORD{{24, 31, 36, 40}};
    return e;
}

inline constexpr EFFBD DEFAULT_EFFBD = default_effect();

// Fills all 32 slots of the bank ef (every one of their 65 bytes) with the
// default effect. Slot i is named "Effect:%02d" with i + 1: 9 characters and
// a zero byte.
void init_eff(EFFBNK* ef);

//
// The effect librarian: one bank of 32 effects in memory, its bank file (the
// 2080 bank bytes, then the comment record) and its comments. Effect banks
// live only in the program: the instrument has no dump of them. The
// operations are called from the effect editor's menu with the editor's
// dialog hDlg and its record pb. Results: 1 = done (pb may hold another
// effect now), 2 = cancelled or nothing changed, -1 = the bank file could
// not be read. Failures are shown through Problem.
//
namespace effect_librarian {

extern EFFBNK eff_bnk[NUMEFFECTS];   // the bank; all 0 at start (32 slots with empty names)
extern int curr_eff;                 // 0..31, the slot the current effect belongs to; 0 at start
extern char MyFileName[BANK_PATH_SIZE];   // the bank's file, an absolute path; empty while it has none
extern BankFileState bank_state;          // changes not saved, a file kept as it is
extern Comment32* cmt;               // the bank's comments; null while it has none
extern EFFBD* ef0;                   // the record the bank list copies a chosen effect into

constexpr long BANK_FILE_COMMENTS = NUMEFFECTS * sizeof(EFFBNK);   // 2080: where a bank file's comment record starts

// The effect bank for the operations all librarians share.
extern const BankLibrary EFFECT_LIBRARY;

// Replaces the comments by empty ones.
void AllocComment();
// Replaces the comments by those stored in the bank file fname; none (cmt
// null) when that file cannot be opened for them.
void AllocComment(const char* fname);

}  // namespace effect_librarian

// Asks "Are You Sure?" under "REMOVE (=CLEAR) ALL EFFECTS FROM BANK?"; on OK
// makes a new bank of the default effects "Effect:01" .. "Effect:32" with
// empty comments and no file, and runs the bank list. 1, or 2 when not confirmed.
int CreateBankFile(HWND hDlg, EFFBD* pb);
// Runs the open dialog on "*.EFF" and reads the chosen bank file (2080 bytes
// and its comments), then runs the bank list and gives its result. 2 when the
// dialog is cancelled; -1 when the file cannot be read or is shorter than the
// bank ("Cannot read bank file " and the name; the bank stays as it was).
int ReadBankFile(HWND hDlg, EFFBD* pb);
// Runs the bank list "ReadVceDlg": OK (1) copies the chosen slot's effect
// into pb and makes it curr_eff; CANCEL gives 2.
int ReadEffFromBankFile(HWND hDlg, EFFBD* pb);
// Copies pb into slot curr_eff (memory only); the slot's name stays.
void WriteEffToBankFile(HWND hDlg, const EFFBD* pb);
// Stores pb into its slot, asks for a new name with the save-as dialog and
// writes the bank and its comments there; the name becomes the bank's file.
void WriteToAnotherBankFile(HWND hDlg, const EFFBD* pb);
// Stores pb into its slot and writes the bank and its comments to the bank's
// file; a bank without file goes through WriteToAnotherBankFile.
void WriteBankFile(HWND hDlg, const EFFBD* pb);
// Writes the bank as it is to its file, then its comments, and releases them.
// A write that fails (also for a bank without file) shows "Cannot write to
// bank file " and the name, writes nothing more and keeps the comments.
void CloseEffBankFile();

// The bank list of the effect bank, on the dialog "ReadVceDlg".
BOOL READEFFDLG(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
