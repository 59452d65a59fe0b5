// The Breed dialog: eight children in a grid, heard with a click; Keep breeds the next generation from them, Back goes to the one before.
#include <memory>
#include <string>
#include <vector>

#include "dialog_keys.h"
#include "edit_session.h"
#include "tx81zvc1.h"
#include "tx81zvp1.h"
#include "voice_inventions.h"
#include "wcl.h"

namespace {

constexpr int ID_MUTATE_MODE = 601, ID_CROSS_MODE = 602, ID_AMOUNT = 603, ID_AMOUNT_VALUE = 604, ID_KEEP = 605,
              ID_BACK = 606, ID_PLAY = 607, ID_FIRST_CHILD = 611, ID_GENERATION = 620, ID_HEARD = 621;
constexpr WORD FIRST_AMOUNT = 25;   // percent

enum class Breeding { Mutate, Cross };

// A generation and the voice it was bred from (a cross's first parent).
struct Brood {
    VoiceRecords parent;
    Generation children;
};

struct Breed {
    std::vector<Brood> generations;        // the first and each kept since
    int heard = -1;                        // the child heard last in this generation, -1 for none
    int heardBefore = -1;                  // the one heard before it: the other parent of a cross
    bool auditioned = false;               // the instrument holds another voice than the editor's
    std::unique_ptr<Potentiometer> amount;
    std::unique_ptr<RadioButton> mode;
};

std::unique_ptr<Breed> breed;
WORD amount = FIRST_AMOUNT;
Breeding breeding = Breeding::Mutate;

const Generation& Children() { return breed->generations.back().children; }

// "Child 3 (heard)" over "ALG 7, 14 changes": what sets it apart from the voice it came from.
std::string Label(int k)
{
    const VoiceRecords& child = Children()[static_cast<std::size_t>(k)];
    const std::size_t changes = VoiceChanges(breed->generations.back().parent, child).size();
    return "Child " + std::to_string(k + 1) + (k == breed->heard ? " (heard)" : "") + "\n" + alg_tab[child.vced.alg & 7] +
           ", " + std::to_string(changes) + (changes == 1 ? " change" : " changes");
}

bool CanKeep()
{
    if (breeding == Breeding::Mutate)
        return breed->heard >= 0;
    return breed->heard >= 0 && breed->heardBefore >= 0;
}

void Show(HWND hDlg)
{
    for (int k = 0; k < BREED_CHILDREN; ++k)
        SetDlgItemText(hDlg, ID_FIRST_CHILD + k, Label(k).c_str());
    SetDlgItemText(hDlg, ID_GENERATION, ("Generation " + std::to_string(breed->generations.size())).c_str());
    std::string heard = "Click a child to hear it";
    if (breed->heard >= 0 && breeding == Breeding::Cross && breed->heardBefore >= 0)
        heard = "Parents: " + std::to_string(breed->heardBefore + 1) + " and " + std::to_string(breed->heard + 1);
    else if (breed->heard >= 0)
        heard = "Heard: child " + std::to_string(breed->heard + 1);
    SetDlgItemText(hDlg, ID_HEARD, heard.c_str());
    SetDlgItemText(hDlg, ID_AMOUNT_VALUE, (std::to_string(amount) + " %").c_str());
    EnableWindow(GetDlgItem(hDlg, ID_KEEP), CanKeep());
    EnableWindow(GetDlgItem(hDlg, ID_BACK), breed->generations.size() > 1);
}

void Audition(HWND hDlg, int k)
{
    if (k != breed->heard) {
        breed->heardBefore = breed->heard;
        breed->heard = k;
    }
    AuditionVoice(Children()[static_cast<std::size_t>(k)]);
    breed->auditioned = true;
    Show(hDlg);
    EditCommand(CMD_PLAY);
}

void Keep(HWND hDlg)
{
    if (!CanKeep())
        return;
    const Generation& now = Children();
    const VoiceRecords a = now[static_cast<std::size_t>(breed->heard)];
    if (breeding == Breeding::Cross) {
        const VoiceRecords b = now[static_cast<std::size_t>(breed->heardBefore)];
        breed->generations.push_back({a, BreedGeneration(a, &b, amount, Inventions())});
    } else {
        breed->generations.push_back({a, BreedGeneration(a, nullptr, amount, Inventions())});
    }
    breed->heard = breed->heardBefore = -1;
    Show(hDlg);
}

void Back(HWND hDlg)
{
    if (breed->generations.size() <= 1)
        return;
    breed->generations.pop_back();
    breed->heard = breed->heardBefore = -1;
    Show(hDlg);
}

BOOL Open(HWND hDlg)
{
    breed = std::make_unique<Breed>();
    const VoiceRecords voice = ShownVoice();
    breed->generations.push_back({voice, BreedGeneration(voice, nullptr, amount, Inventions())});
    breed->amount = std::make_unique<Potentiometer>(hDlg, ID_AMOUNT, 0, 100, amount);
    breed->mode = std::make_unique<RadioButton>(hDlg, ID_MUTATE_MODE, ID_CROSS_MODE,
                                                breeding == Breeding::Mutate ? ID_MUTATE_MODE : ID_CROSS_MODE);
    SetInventionKeys(hDlg);
    Show(hDlg);
    return TRUE;
}

// OK takes the child heard last into the editor as one step; Cancel, and OK
// with none heard, leave the editor's voice, which goes back to the instrument.
BOOL Close(HWND hDlg, bool take)
{
    SetDialogKeys(hDlg, nullptr, 0);
    EditCommand(CMD_NOTE_OFF);
    if (take && breed->heard >= 0)
        TakeInventedVoice(Children()[static_cast<std::size_t>(breed->heard)], Delivery::Send);
    else if (breed->auditioned)
        SendEditedRecord();
    breed.reset();
    EndDialog(hDlg, take ? 1 : 2);
    return TRUE;
}

BOOL Command(HWND hDlg, WPARAM id)
{
    if (!breed || InventionKeyCommand(id))
        return TRUE;
    if (id >= ID_FIRST_CHILD && id < ID_FIRST_CHILD + BREED_CHILDREN) {
        Audition(hDlg, id - ID_FIRST_CHILD);
        return TRUE;
    }
    switch (id) {
    case ID_MUTATE_MODE:
    case ID_CROSS_MODE:
        breed->mode->SelectRadioButton(static_cast<WORD>(id));
        breeding = id == ID_CROSS_MODE ? Breeding::Cross : Breeding::Mutate;
        Show(hDlg);
        return TRUE;
    case ID_KEEP: Keep(hDlg); return TRUE;
    case ID_BACK: Back(hDlg); return TRUE;
    case ID_PLAY: EditCommand(CMD_PLAY); return TRUE;
    case IDOK: return Close(hDlg, true);
    case IDCANCEL: return Close(hDlg, false);
    default: return TRUE;
    }
}

} // namespace

BOOL BREED_DIAL(HWND hDlg, UINT mess, WPARAM wParam, LPARAM lParam)
{
    switch (mess) {
    case WM_INITDIALOG: return Open(hDlg);
    case WM_HSCROLL:
        if (breed) {
            breed->amount->PotentiometerMove(wParam, LOWORD(lParam));
            amount = breed->amount->AskValue();
            Show(hDlg);
        }
        return TRUE;
    case WM_COMMAND: return Command(hDlg, wParam);
    default: return FALSE;
    }
}

void ForgetBreedChoices()
{
    amount = FIRST_AMOUNT;
    breeding = Breeding::Mutate;
}
