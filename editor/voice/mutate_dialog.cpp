// The Mutate dialog: an amount and keep-switches; each press of "Mutate" makes a child of the voice, sends it and is one step of the history.
#include <memory>
#include <string>

#include "dialog_keys.h"
#include "edit_session.h"
#include "tx81zvp1.h"
#include "voice_inventions.h"
#include "wcl.h"

namespace {

constexpr int ID_AMOUNT = 601, ID_AMOUNT_VALUE = 602, ID_KEEP_ALGORITHM = 603, ID_KEEP_ENVELOPES = 604,
              ID_KEEP_FREQUENCIES = 605, ID_KEEP_LEVELS = 606, ID_KEEP_LFO = 607, ID_MUTATE = 608, ID_PLAY = 609;
constexpr int KEEPS = 5;
constexpr WORD FIRST_AMOUNT = 25;   // percent

// The dialog's controls while it is open; the choices last until the editor closes.
struct MutateControls {
    MutateControls(HWND hDlg, WORD percent, const bool (&on)[KEEPS])
        : amount(hDlg, ID_AMOUNT, 0, 100, percent),
          keep{CheckButton(hDlg, ID_KEEP_ALGORITHM, on[0]), CheckButton(hDlg, ID_KEEP_ENVELOPES, on[1]),
               CheckButton(hDlg, ID_KEEP_FREQUENCIES, on[2]), CheckButton(hDlg, ID_KEEP_LEVELS, on[3]),
               CheckButton(hDlg, ID_KEEP_LFO, on[4])}
    {
    }
    Potentiometer amount;
    CheckButton keep[KEEPS];
};

std::unique_ptr<MutateControls> controls;
WORD amount = FIRST_AMOUNT;
bool kept[KEEPS] = {};

void ShowAmount(HWND hDlg) { SetDlgItemText(hDlg, ID_AMOUNT_VALUE, (std::to_string(amount) + " %").c_str()); }

void Mutate()
{
    const MutationKeeps keeps{kept[0], kept[1], kept[2], kept[3], kept[4]};
    TakeInventedVoice(MutateVoice(ShownVoice(), amount, keeps, Inventions()), Delivery::Send);
}

BOOL Close(HWND hDlg)
{
    SetDialogKeys(hDlg, nullptr, 0);
    EditCommand(CMD_NOTE_OFF);
    controls.reset();
    EndDialog(hDlg, 0);
    return TRUE;
}

BOOL Command(HWND hDlg, WPARAM id)
{
    if (!controls || InventionKeyCommand(id))
        return TRUE;
    if (id >= ID_KEEP_ALGORITHM && id <= ID_KEEP_LFO) {
        CheckButton& box = controls->keep[id - ID_KEEP_ALGORITHM];
        box.ToggleCheckButton();
        kept[id - ID_KEEP_ALGORITHM] = box.AskValue() != 0;
        return TRUE;
    }
    switch (id) {
    case ID_MUTATE: Mutate(); return TRUE;
    case ID_PLAY: EditCommand(CMD_PLAY); return TRUE;
    case IDOK:
    case IDCANCEL: return Close(hDlg);
    default: return TRUE;
    }
}

} // namespace

BOOL MUTATE_DIAL(HWND hDlg, UINT mess, WPARAM wParam, LPARAM lParam)
{
    switch (mess) {
    case WM_INITDIALOG:
        controls = std::make_unique<MutateControls>(hDlg, amount, kept);
        ShowAmount(hDlg);
        SetInventionKeys(hDlg);
        return TRUE;
    case WM_HSCROLL:
        if (controls) {
            controls->amount.PotentiometerMove(wParam, LOWORD(lParam));
            amount = controls->amount.AskValue();
            ShowAmount(hDlg);
        }
        return TRUE;
    case WM_COMMAND: return Command(hDlg, wParam);
    default: return FALSE;
    }
}

void ForgetMutateChoices()
{
    amount = FIRST_AMOUNT;
    for (bool& keep : kept)
        keep = false;
}
