// The system setup: opening and closing with the dump file, the tune readout, the lists, the switches and the greeting.
#include "tx81zsys.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "edit_session.h"
#include "home_dir.h"
#include "msgbox.h"
#include "problem.h"
#include "profile.h"
#include "sheet_export.h"

SYSBD sy{};

const char* const recv_chan_tab[] = {"1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",
                                     "10", "11", "12", "13", "14", "15", "16", "OMNI", nullptr};
const char* const send_chan_tab[] = {"1", "2",  "3",  "4",  "5",  "6",  "7",  "8",
                                     "9", "10", "11", "12", "13", "14", "15", "16", nullptr};
const char* const pchange_tab[] = {"off", "common", "indiv", nullptr};
const char* const cchange_tab[] = {"off", "norm", "1",  "2",  "3",  "4",  "5",  "6",  "7",   "8",
                                   "9",   "10",   "11", "12", "13", "14", "15", "16", "OMNI", nullptr};
const char* const note_tab[] = {"all", "odd", "even", nullptr};

namespace {

constexpr const char* SYSBD_DUMP = "SYSBD.DMP";

// Control ids of "SYSSETUP".
constexpr int ID_TUNE = 101, ID_TUNE_TEXT = 102, ID_RECEIVE = 103, ID_TRANSMIT = 104, ID_PCHANGE = 105,
              ID_CCHANGE = 106, ID_NOTE = 107, ID_EXCL = 108, ID_MEMPROT = 109, ID_COMBINE = 110, ID_ATOUCH = 111,
              ID_GREETING = 112, ID_PBEND = 113;
// Parameter numbers of the system group: a field's byte position.
constexpr char P_TUNE = 0, P_RECEIVE = 1, P_TRANSMIT = 2, P_PCHANGE = 3, P_CCHANGE = 4, P_PBEND = 5, P_NOTE = 6,
               P_EXCL = 7, P_MEMPROT = 8, P_COMBINE = 9, P_ATOUCH = 10, P_GREETING = 11;
constexpr int GREETING_LENGTH = 16;
constexpr int TUNE_CENTRE = 64;
constexpr int OMNI = 16;   // the receive line that names no channel

constexpr char SYSEX_OFF_QUESTION[] =
    "With Midi Exclusive Msg off the TX81Z ignores this program until it is switched on again at the "
    "instrument's panel (UTILITY, SYS). Switch it off?";

SysSetup* e = nullptr;
// The greeting box's last focus notification: EN_SETFOCUS (0x100) or EN_KILLFOCUS (0x200).
WORD fsm_name_status = 0;

WORD Byte(char value) { return static_cast<unsigned char>(value); }

// A box without a selection (a record byte outside its lines) keeps the record's byte.
char ListValue(FixedComboBox& list, char recorded)
{
    const short line = list.AskValue();
    return line < 0 ? recorded : static_cast<char>(line);
}

// What opens when the instrument gives no setup of its own: one that keeps
// it listening to this program on the configured device number.
SYSBD SafeSetup()
{
    const char device = midi->AskChanel() >= 0 ? midi->AskChanel() : 0;
    SYSBD s{.tune = TUNE_CENTRE, .midbch = device, .midtch = device, .pcinf = 1, .coinf = 1, .pbsw = 1,
            .notesw = 0, .sysavl = 1, .mlock = 1, .cmbin = 0, .at = 1, .id = {}};
    std::memset(s.id, ' ', sizeof s.id);
    return s;
}

// The setup as its history sees it: its controls and greeting step by step;
// no command puts a whole setup in while the dialog is open.
class SetupEdits final : public EditedRecord {
public:
    void Take(RecordImage& image) override
    {
        SYSBD record = sy;
        e->SaveSetup(&record);
        std::memcpy(image.bytes.data(), &record, sizeof record);
    }

    bool Store(int group, int param, char value) override
    {
        if (group != GROUP_SYSBD || param < 0 || param >= static_cast<int>(sizeof sy))
            return false;
        reinterpret_cast<char*>(&sy)[param] = value;
        return true;
    }

    void Retitle() override {}   // one page, no compare: its title stays
};
static_assert(sizeof(SYSBD) <= sizeof(RecordImage::bytes));

SetupEdits setupEdits;

BOOL Open(HWND hDlg)
{
    FlushListBoxesAtDelete = 0;
    // Never send a setup the instrument did not give: without a dump file of
    // our own it comes from the instrument, and when that does not answer
    // nothing is sent.
    const bool fromFile = midi->PatchFromFile(InHome(SYSBD_DUMP).c_str(), &sy) == 0;
    if (!fromFile && GetPatchFromSynth(&sy) < 0)
        sy = SafeSetup();
    e = new SysSetup(hDlg, &sy);
    if (fromFile)
        SendPatchToSynth(&sy);
    OpenEditSession(setupEdits);
    EditPageOpened(hDlg, "SYSSETUP");
    EnableMenuItem(GetMenu(hDlg), CMD_EXPORT_PDF, MF_GRAYED);   // MENU1's export is the voice and performance editors'
    return TRUE;
}

BOOL Close(HWND hDlg)
{
    EditPageClosed(hDlg);
    CloseEditSession();
    e->SaveSetup(&sy);
    midi->PatchToFile(InHome(SYSBD_DUMP).c_str(), &sy);
    FlushListBoxesAtDelete = 1;
    SysSetup* gone = e;
    e = nullptr;
    delete gone;
    FlushListBoxesAtDelete = 0;
    EndDialog(hDlg, 0);
    return TRUE;
}

// The instrument answers and listens on its receive channel: the link moves
// along, and keeps it for the next start as Configure does. Omni keeps the
// device number the link has.
void FollowReceiveChannel(short channel)
{
    if (channel < 0 || channel >= OMNI)
        return;
    midi->ConfigChanel(static_cast<char>(channel));
    char number[8];
    std::snprintf(number, sizeof number, "%d", channel + 1);
    WriteProfileString("Wexo", "MIDIchanel", number);
}

void ListCommand(MidiFixedComboBox& list, int id, WORD notification)
{
    if (list.AskValue() < 0)
        return;
    list.IsUpdated(notification);
    if (id == ID_RECEIVE && notification == CBN_SELCHANGE)
        FollowReceiveChannel(list.AskValue());
}

void CheckCommand(HWND hDlg, MidiCheckButton& box)
{
    if (&box == &e->excl && box.AskValue() != 0 &&
        MessageBox(hDlg, SYSEX_OFF_QUESTION, "TX81Z - System Setup", MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
        return;
    box.ToggleCheckButton();
}

void GreetingNotification(HWND hDlg, WORD code)
{
    if (code == EN_SETFOCUS || code == EN_KILLFOCUS) {
        fsm_name_status = code;
        if (code == EN_KILLFOCUS)
            TextLeft();
    } else if (code == EN_CHANGE && fsm_name_status == EN_SETFOCUS && !PuttingTextBack() && e) {
        char before[GREETING_LENGTH];
        std::memcpy(before, sy.id, GREETING_LENGTH);
        SendGmmToSynth(hDlg, &sy);
        TextTyped(hDlg, ID_GREETING, GROUP_SYSBD, P_GREETING, before, sy.id, GREETING_LENGTH);
    }
}

BOOL Command(HWND hDlg, WPARAM id, WORD notification)
{
    if (id == ID_GREETING) {
        GreetingNotification(hDlg, notification);
        return TRUE;
    }
    if (!e || EditCommand(id))   // a control speaking while the controls are built or released
        return TRUE;
    if (id == IDOK || id == IDCANCEL)
        return Close(hDlg);
    if (MidiFixedComboBox* list = e->ListOf(static_cast<int>(id))) {
        ListCommand(*list, static_cast<int>(id), notification);
        return TRUE;
    }
    if (MidiCheckButton* box = e->CheckOf(static_cast<int>(id))) {
        CheckCommand(hDlg, *box);
        return TRUE;
    }
    return FALSE;
}

BOOL Scroll(WPARAM code, LPARAM lParam)
{
    if (e && GetDlgCtrlID(static_cast<HWND>(HIWORD(lParam))) == ID_TUNE) {
        e->tune.PotentiometerMove(code, LOWORD(lParam));
    }
    return TRUE;
}

} // namespace

SysSetup::SysSetup(HWND hDlg, SYSBD* s)
    : tune(hDlg, ID_TUNE, 0, 127, Byte(s->tune), P_TUNE, GROUP_SYSBD),
      receive(hDlg, ID_RECEIVE, recv_chan_tab, Byte(s->midbch), P_RECEIVE, GROUP_SYSBD),
      transmit(hDlg, ID_TRANSMIT, send_chan_tab, Byte(s->midtch), P_TRANSMIT, GROUP_SYSBD),
      pchange(hDlg, ID_PCHANGE, pchange_tab, Byte(s->pcinf), P_PCHANGE, GROUP_SYSBD),
      cchange(hDlg, ID_CCHANGE, cchange_tab, Byte(s->coinf), P_CCHANGE, GROUP_SYSBD),
      pbend(hDlg, ID_PBEND, cchange_tab, Byte(s->pbsw), P_PBEND, GROUP_SYSBD),
      note(hDlg, ID_NOTE, note_tab, Byte(s->notesw), P_NOTE, GROUP_SYSBD),
      excl(hDlg, ID_EXCL, Byte(s->sysavl), P_EXCL, GROUP_SYSBD),
      memprot(hDlg, ID_MEMPROT, Byte(s->mlock), P_MEMPROT, GROUP_SYSBD),
      combine(hDlg, ID_COMBINE, Byte(s->cmbin), P_COMBINE, GROUP_SYSBD),
      atouch(hDlg, ID_ATOUCH, Byte(s->at), P_ATOUCH, GROUP_SYSBD)
{
    // The tune readout, "%d 100/64 c." of the value less 64, takes a typed tune too.
    tune.ShowIn(ID_TUNE_TEXT, TUNE_READOUT);
    char greeting[GREETING_LENGTH + 1];
    std::memcpy(greeting, s->id, GREETING_LENGTH);
    greeting[GREETING_LENGTH] = '\0';
    SendDlgItemMessage(hDlg, ID_GREETING, EM_LIMITTEXT, GREETING_LENGTH, 0);
    SetDlgItemText(hDlg, ID_GREETING, greeting);
}

void SysSetup::SaveSetup(SYSBD* s)
{
    s->tune = static_cast<char>(tune.AskValue());
    s->midbch = ListValue(receive, s->midbch);
    s->midtch = ListValue(transmit, s->midtch);
    s->pcinf = ListValue(pchange, s->pcinf);
    s->coinf = ListValue(cchange, s->coinf);
    s->pbsw = ListValue(pbend, s->pbsw);
    s->notesw = ListValue(note, s->notesw);
    s->sysavl = static_cast<char>(excl.AskValue());
    s->mlock = static_cast<char>(memprot.AskValue());
    s->cmbin = static_cast<char>(combine.AskValue());
    s->at = static_cast<char>(atouch.AskValue());
}

MidiFixedComboBox* SysSetup::ListOf(int id)
{
    for (MidiFixedComboBox* list : {&receive, &transmit, &pchange, &cchange, &pbend, &note})
        if (list->ident == id)
            return list;
    return nullptr;
}

MidiCheckButton* SysSetup::CheckOf(int id)
{
    for (MidiCheckButton* box : {&excl, &memprot, &combine, &atouch})
        if (box->ident == id)
            return box;
    return nullptr;
}

BOOL SETUP_DIAL(HWND hDlg, UINT mess, WPARAM wParam, LPARAM lParam)
{
    switch (mess) {
    case WM_INITDIALOG: return Open(hDlg);
    case WM_HSCROLL:
    case WM_VSCROLL: return Scroll(wParam, lParam);
    case WM_RBUTTONDOWN: return TRUE;
    case WM_COMMAND: return ReadoutCommand(hDlg, wParam, lParam) || Command(hDlg, wParam, HIWORD(lParam));
    default: return FALSE;
    }
}

void ShowSystemSetup(HWND hWin) { ModalDialog("SYSSETUP", SETUP_DIAL, hWin); }

void SendPatchToSynth(const SYSBD* p)
{
    if (midi->SndPatch(p) < 0)
        SendProblem("SndPatch SYSBD");
}

int GetPatchFromSynth(SYSBD* p)
{
    if (midi->GetPatch(p) < 0) {
        ReceiveProblem("GetPatch SYSBD");
        return -1;
    }
    return 0;
}

void SendGmmToSynth(HWND hDlg, SYSBD* setup)
{
    char typed[GREETING_LENGTH + 1] = "";
    GetDlgItemText(hDlg, ID_GREETING, typed, sizeof typed);
    char greeting[GREETING_LENGTH];
    std::memset(greeting, ' ', sizeof greeting);
    for (int k = 0; k < GREETING_LENGTH && typed[k]; ++k) {
        const unsigned char c = static_cast<unsigned char>(typed[k]);
        greeting[k] = c < 0x20 || c > 0x7F ? ' ' : static_cast<char>(c);
    }
    std::memcpy(setup->id, greeting, GREETING_LENGTH);
    MidiParam letter(P_GREETING, GROUP_SYSBD);
    for (int number = P_GREETING; number < P_GREETING + GREETING_LENGTH; ++number) {
        letter.NewParamNum(static_cast<char>(number));
        letter.SendParam(setup->id[number - P_GREETING]);
    }
}
