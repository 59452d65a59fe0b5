// The default effect bank and the effect librarian: new bank, bank files, storing and picking effects.
#include "tx81zbke.h"

#include <cstdio>
#include <cstring>

#include "edit_session.h"
#include "problem.h"

namespace effect_librarian {

EFFBNK eff_bnk[NUMEFFECTS]{};
int curr_eff = 0;
char MyFileName[BANK_PATH_SIZE] = "";
BankFileState bank_state{};
Comment32* cmt = nullptr;
EFFBD* ef0 = nullptr;

static_assert(sizeof eff_bnk == 2080);

namespace {

const char* EffectName(int ix) { return eff_bnk[ix].EffName; }
void UnpackEffect(int ix) { std::memcpy(ef0, &eff_bnk[ix].eff, sizeof(EFFBD)); }

void AuditionEffect(int ix)
{
    EFFBD record;
    std::memcpy(&record, &eff_bnk[ix].eff, sizeof record);
    if (!midi || midi->SndPatch(&record) < 0)
        SendProblem("SndPatch EFFBD");
}

}  // namespace

const BankLibrary EFFECT_LIBRARY = {
    .bank = reinterpret_cast<char*>(eff_bnk),
    .size = static_cast<int>(sizeof eff_bnk),
    .kind = RecordKind::EffectBank,
    .pattern = "*.EFF",
    .extension = ".EFF",
    .clearCaption = "REMOVE (=CLEAR) ALL EFFECTS FROM BANK?",
    .kindName = "effect",
    .fileName = MyFileName,
    .comments = &cmt,
    .current = &curr_eff,
    .EntryName = EffectName,
    .Unpack = UnpackEffect,
    .ListDialog = READEFFDLG,
    .state = &bank_state,
    .listLabel = "&Effects:",
    .entryCommentLabel = "Effect &comment:",
    .Audition = AuditionEffect,
    .SendBack = SendEditedRecord,
};

void AllocComment() { ::AllocComment(EFFECT_LIBRARY); }
void AllocComment(const char* fname) { ::AllocComment(EFFECT_LIBRARY, fname); }

}  // namespace effect_librarian

void init_eff(EFFBNK* ef)
{
    for (int i = 0; i < NUMEFFECTS; ++i) {
        ef[i].eff = DEFAULT_EFFBD;
        std::snprintf(ef[i].EffName, sizeof ef[i].EffName, "Effect:%02d", i + 1);
    }
}

namespace {

using namespace effect_librarian;

// The name of a slot stays: only the effect is stored.
void StoreCurrentEffect(const EFFBD* pb)
{
    if (curr_eff >= 0 && curr_eff < NUMEFFECTS)
        std::memcpy(&eff_bnk[curr_eff].eff, pb, sizeof(EFFBD));
    BankChanged(EFFECT_LIBRARY);
}

}  // namespace

int CreateBankFile(HWND hDlg, EFFBD* pb)
{
    if (!MaySetBankAside(EFFECT_LIBRARY, hDlg) || !ConfirmNewBank(EFFECT_LIBRARY))
        return 2;
    init_eff(eff_bnk);
    BankReplaced(EFFECT_LIBRARY);
    ReadEffFromBankFile(hDlg, pb);
    return 1;
}

int ReadBankFile(HWND hDlg, EFFBD* pb)
{
    ef0 = pb;
    return OpenBankFile(EFFECT_LIBRARY, hDlg);
}

int ReadEffFromBankFile(HWND hDlg, EFFBD* pb)
{
    ef0 = pb;
    return RunBankList(EFFECT_LIBRARY, hDlg);
}

void WriteEffToBankFile(HWND, const EFFBD* pb) { StoreCurrentEffect(pb); }

void WriteToAnotherBankFile(HWND hDlg, const EFFBD* pb)
{
    StoreCurrentEffect(pb);
    SaveBankAs(EFFECT_LIBRARY, hDlg);
}

void WriteBankFile(HWND hDlg, const EFFBD* pb)
{
    StoreCurrentEffect(pb);
    SaveBank(EFFECT_LIBRARY, hDlg);
}

void CloseEffBankFile() { CloseBank(EFFECT_LIBRARY); }

BOOL READEFFDLG(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam)
{
    return BankListDialog(EFFECT_LIBRARY, hDlg, message, wParam, lParam);
}
