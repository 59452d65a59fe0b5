// The voice bank list dialog: the 32 voices of the bank, the bank comment and the comment of each voice.
#include "tx81zrvd.h"

#include "tx81zbkv.h"
#include "tx81zcmt.h"
#include "wcl.h"

namespace voice_librarian {

VCED* vb0 = nullptr;
ACED* ab0 = nullptr;

}  // namespace voice_librarian

namespace {

using namespace voice_librarian;

constexpr int ID_VOICES = 101;
constexpr int ID_BANK_COMMENT = 102;
constexpr int ID_VOICE_COMMENT = 103;
constexpr int BANK_SLOTS = 32;
constexpr int ENTRY_SIZE = 16;   // "%2d: %-10.10s": 16 characters

FixedListBox* vlist = nullptr;
int old_sel = 0;   // the voice whose comment field 103 shows

bool IsSlot(int ix) { return ix >= 0 && ix < BANK_SLOTS; }

// Field text into a comment: at most 79 characters are read.
void KeepField(HWND hDlg, int id, int entry)
{
    char text[COMMENT_LENGTH];
    GetDlgItemText(hDlg, id, text, sizeof text);
    if (entry < 0)
        cmt->PutBankComment(text);
    else
        cmt->PutElemComment(entry, text);
}

BOOL Opening(HWND hDlg)
{
    FlushListBoxesAtDelete = 0;
    char entries[BANK_SLOTS][ENTRY_SIZE + 1];
    const char* table[BANK_SLOTS + 1];
    for (int i = 0; i < BANK_SLOTS; ++i) {
        wsprintf(entries[i], "%2d: %-10.10s", i + 1, vmem_bnk.vmem.vmem[i].vbdf.voicename);
        table[i] = entries[i];
    }
    table[BANK_SLOTS] = nullptr;
    vlist = new FixedListBox(hDlg, ID_VOICES, table, 0);
    if (IsSlot(curr_voice))
        vlist->SetValue(static_cast<WORD>(curr_voice));
    if (cmt) {
        SetDlgItemText(hDlg, ID_BANK_COMMENT, cmt->GetBankComment());
        SetDlgItemText(hDlg, ID_VOICE_COMMENT, cmt->GetElemComment(curr_voice));
    }
    old_sel = curr_voice;
    return TRUE;
}

void SelectionChanged(HWND hDlg)
{
    if (!cmt)
        return;
    if (IsSlot(old_sel))
        KeepField(hDlg, ID_VOICE_COMMENT, old_sel);
    old_sel = vlist->AskValue();
    SetDlgItemText(hDlg, ID_VOICE_COMMENT, cmt->GetElemComment(old_sel));
}

void Closing(HWND hDlg, int result)
{
    EndDialog(hDlg, result);
    FlushListBoxesAtDelete = 1;
    delete vlist;
    vlist = nullptr;
    FlushListBoxesAtDelete = 0;
}

void Confirmed(HWND hDlg)
{
    const int chosen = vlist->AskValue();
    if (IsSlot(chosen))
        curr_voice = chosen;
    if (IsSlot(curr_voice))
        Vmem2VbAb(static_cast<unsigned>(curr_voice), vb0, ab0, &vmem_bnk);
    if (cmt) {
        KeepField(hDlg, ID_BANK_COMMENT, -1);
        KeepField(hDlg, ID_VOICE_COMMENT, curr_voice);
    }
    Closing(hDlg, 1);
}

}  // namespace

BOOL READVCEDLG(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: return Opening(hDlg);
    case WM_COMMAND:
        switch (wParam) {
        case ID_VOICES:
            if (HIWORD(lParam) == LBN_SELCHANGE)
                SelectionChanged(hDlg);
            break;
        case IDOK: Confirmed(hDlg); break;
        case IDCANCEL: Closing(hDlg, 2); break;
        default: break;
        }
        return TRUE;
    default:
        return FALSE;
    }
}
