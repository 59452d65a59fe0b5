// The voice editor's inventions: the four menu commands, Randomize itself, the seed of the randomness, the keys the dialogs share.
#include "voice_inventions.h"

#include <chrono>
#include <cstdlib>
#include <iterator>

#include "dialog_keys.h"
#include "edit_session.h"
#include "profile.h"
#include "tx81zvp1.h"
#include "wcl.h"

namespace {

InventionRandom dice;

constexpr ACCEL DIALOG_KEYS[] = {
    {FVIRTKEY | FCONTROL, 'Z', CMD_UNDO},
    {FVIRTKEY | FCONTROL, 'Y', CMD_REDO},
    {FVIRTKEY | FCONTROL | FSHIFT, 'Z', CMD_REDO},
    {FVIRTKEY | FNOTINTEXT, VK_SPACE, CMD_NOTE_ON},
    {FVIRTKEY | FNOTINTEXT | FRELEASE, VK_SPACE, CMD_NOTE_OFF},
};

struct MenuEntry {
    WORD id;
    const char* text;
};
constexpr MenuEntry INVENTIONS[] = {
    {CMD_RANDOMIZE, "&Randomize"}, {CMD_MUTATE, "&Mutate..."}, {CMD_MORPH, "M&orph..."}, {CMD_BREED, "&Breed..."}};

void Randomize() { TakeInventedVoice(RandomVoice(ShownVoice(), dice), Delivery::Send); }

} // namespace

void AddInventionsToMenu(HWND hDlg)
{
    const HMENU menu = GetMenu(hDlg);
    for (const MenuEntry& entry : INVENTIONS)
        InsertMenu(menu, CMD_COMPARE, MF_BYCOMMAND | MF_STRING, entry.id, entry.text);
    InsertMenu(menu, CMD_COMPARE, MF_BYCOMMAND | MF_SEPARATOR, 0, nullptr);
}

bool InventionCommand(HWND hDlg, WPARAM id)
{
    switch (id) {
    case CMD_RANDOMIZE: Randomize(); return true;
    case CMD_MUTATE: ModalDialog("MUTATE", MUTATE_DIAL, hDlg); return true;
    case CMD_MORPH: ModalDialog("MORPH", MORPH_DIAL, hDlg); return true;
    case CMD_BREED: ModalDialog("BREED", BREED_DIAL, hDlg); return true;
    default: return false;
    }
}

void StartInventions()
{
    ForgetMutateChoices();
    ForgetBreedChoices();
    char seed[32] = "";
    GetProfileString("Wexo", "RandomSeed", "", seed, sizeof seed);
    char* end = nullptr;
    const unsigned long number = std::strtoul(seed, &end, 10);
    if (end != seed && *end == '\0') {
        dice.seed(static_cast<InventionRandom::result_type>(number));
        return;
    }
    dice.seed(static_cast<InventionRandom::result_type>(
        std::chrono::system_clock::now().time_since_epoch().count()));
}

InventionRandom& Inventions() { return dice; }

void SetInventionKeys(HWND hDlg) { SetDialogKeys(hDlg, DIALOG_KEYS, static_cast<int>(std::size(DIALOG_KEYS))); }

bool InventionKeyCommand(WPARAM id)
{
    switch (id) {
    case CMD_UNDO:
    case CMD_REDO:
    case CMD_NOTE_ON:
    case CMD_NOTE_OFF: return EditCommand(id);
    default: return false;
    }
}
