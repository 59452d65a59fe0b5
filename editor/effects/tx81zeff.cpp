// The effect editor: opening and closing with the dump file, the delay and pan controls, and the editor's menu.
#include "tx81zeff.h"

#include <cstring>
#include <initializer_list>

#include "edit_session.h"
#include "help.h"
#include "home_dir.h"
#include "microtune_editor.h"
#include "mpu_test.h"
#include "problem.h"
#include "sheet_export.h"
#include "stand_in.h"
#include "tx81zbke.h"
#include "tx81zchd.h"
#include "tx81zsys.h"

EFFBD ef{};

// Lines "-24" .. "-1", "+0", "+1" .. "+24": the shift in semitones, line 24 = none.
const char* const pitch[] = {
    "-24", "-23", "-22", "-21", "-20", "-19", "-18", "-17", "-16", "-15", "-14", "-13", "-12",
    "-11", "-10", "-9",  "-8",  "-7",  "-6",  "-5",  "-4",  "-3",  "-2",  "-1",  "+0",  "+1",
    "+2",  "+3",  "+4",  "+5",  "+6",  "+7",  "+8",  "+9",  "+10", "+11", "+12", "+13", "+14",
    "+15", "+16", "+17", "+18", "+19", "+20", "+21", "+22", "+23", "+24", nullptr};

namespace {

constexpr const char* EFFBD_DUMP = "EFFBD.DMP";

// Control ids of "EFFECTS".
constexpr int ID_DELAY_TIME = 101, ID_DELAY_PITCH = 102, ID_DELAY_FEEDBACK = 103, ID_DELAY_LEVEL = 104;
constexpr int ID_PAN_LFO = 105, ID_PAN_NOTE = 107, ID_PAN_I_II = 108, ID_PAN_II_I = 109, ID_PAN_RANGE = 110;
constexpr int ID_CHORD = 111;
// The readouts beside the time, feedback, level and range sliders.
constexpr int ID_TIME_READOUT = 600, ID_DELAY_FEEDBACK_READOUT = 601, ID_LEVEL_READOUT = 602, ID_RANGE_READOUT = 603;
// Parameter numbers of the effect group; pan select and direction are crossed.
constexpr char P_TIME = 0, P_PITCH = 1, P_FEEDBACK = 2, P_LEVEL = 3, P_PAN_DIRECTION = 4, P_PAN_SELECT = 5,
               P_RANGE = 6;
// Menu commands.
constexpr WPARAM CMD_NEW_BANK = 501, CMD_OPEN_BANK = 502, CMD_EDIT = 503, CMD_SAVE = 504, CMD_SAVE_BANK_AS = 505,
                 CMD_SAVE_BANK = 506, CMD_CLOSE_BANK = 507;
constexpr WPARAM CMD_SEND = 511, CMD_RECEIVE = 512, CMD_RESET_MPU = 515, CMD_TEST_MPU = 516, CMD_SYNTH_SETUP = 522,
                 CMD_HELP = 592;
constexpr WPARAM CMD_MICROTUNE = 521;

Effect* e = nullptr;
HWND editor = 0;   // the editor's dialog while it is open
// ef is a record the instrument never gave (the default effect, or one kept
// as such): its edits go out as parameter changes, but it is never sent
// whole, and the next opening asks the instrument first. A record received,
// chosen from a bank or sent with "Send" is the instrument's from then on.
bool standIn = false;

// The effect as the history and the bank list's audition see it.
class EffectEdits final : public WholeRecord {
public:
    void Take(RecordImage& image) override
    {
        EFFBD record = ef;
        e->SaveEffect(&record);
        std::memcpy(image.bytes.data(), &record, sizeof record);
    }

    void Show(const RecordImage& image) override
    {
        std::memcpy(&ef, image.bytes.data(), sizeof ef);
        UpdateSynth(editor);
    }

    void Send(const RecordImage& image) override
    {
        EFFBD record;
        std::memcpy(&record, image.bytes.data(), sizeof record);
        SendPatchToSynth(&record);
    }

    bool Store(int group, int param, char value) override
    {
        if (group != GROUP_EFFBD || param < 0 || param >= static_cast<int>(sizeof ef))
            return false;
        reinterpret_cast<char*>(&ef)[param] = value;
        return true;
    }

    void Retitle() override {}   // one page, no compare: its title stays
};
static_assert(sizeof(EFFBD) <= sizeof(RecordImage::bytes));

EffectEdits effectEdits;

WORD Byte(char value) { return static_cast<unsigned char>(value); }

// A box without a selection (a record byte outside its lines) keeps the record's byte.
char ListValue(FixedComboBox& list, char recorded)
{
    const short line = list.AskValue();
    return line < 0 ? recorded : static_cast<char>(line);
}

void ReleaseControls()
{
    Effect* gone = e;
    e = nullptr;   // notifications while the controls go are not theirs to act on
    delete gone;
}

BOOL Open(HWND hDlg)
{
    FlushListBoxesAtDelete = 0;
    // The chord table can only be set at the instrument's panel: without a
    // dump file of the instrument's effect it comes from the instrument, and
    // when the instrument does not answer nothing is sent over its chords.
    const RecordOrigin origin = OpenEditorRecord(
        EFFBD_DUMP, reinterpret_cast<char*>(&ef), sizeof ef,
        [](char* record) { return GetPatchFromSynth(reinterpret_cast<EFFBD*>(record)); },
        [](char* record) { std::memcpy(record, &DEFAULT_EFFBD, sizeof DEFAULT_EFFBD); });
    standIn = origin == RecordOrigin::StandIn;
    e = new Effect(hDlg, &ef);
    editor = hDlg;
    if (origin == RecordOrigin::DumpFile)
        SendPatchToSynth(&ef);
    OpenEditSession(effectEdits, CompareOffer::NotOffered);
    EditPageOpened(hDlg, "EFFECTS");
    EnableMenuItem(GetMenu(hDlg), CMD_EXPORT_PDF, MF_GRAYED);   // MENU1's export is the voice and performance editors'
    return TRUE;
}

BOOL Close(HWND hDlg)
{
    if (!MaySetBankAside(effect_librarian::EFFECT_LIBRARY, hDlg))
        return TRUE;   // Cancel: the editor stays open
    EditPageClosed(hDlg);
    CloseEditSession();
    e->SaveEffect(&ef);
    CloseEditorRecord(EFFBD_DUMP, reinterpret_cast<const char*>(&ef), sizeof ef, standIn);
    FlushListBoxesAtDelete = 1;
    ReleaseControls();
    FlushListBoxesAtDelete = 0;
    EndDialog(hDlg, 0);
    return TRUE;
}

BOOL Scroll(WPARAM code, LPARAM lParam)
{
    if (MidiPotentiometer* slider = e ? e->SliderOf(GetDlgCtrlID(static_cast<HWND>(HIWORD(lParam)))) : nullptr)
        slider->PotentiometerMove(code, LOWORD(lParam));
    return FALSE;
}

// The bank commands; false when the id is none of them. An effect taken from
// the bank (result 1) is shown and sent.
bool BankCommand(HWND hDlg, WPARAM id)
{
    RecordChange change;
    int result = 0;
    switch (id) {
    case CMD_NEW_BANK: result = CreateBankFile(hDlg, &ef); break;
    case CMD_OPEN_BANK: result = ReadBankFile(hDlg, &ef); break;
    case CMD_EDIT: result = ReadEffFromBankFile(hDlg, &ef); break;
    case CMD_SAVE:
        e->SaveEffect(&ef);
        WriteEffToBankFile(hDlg, &ef);
        break;
    case CMD_SAVE_BANK_AS:
        e->SaveEffect(&ef);
        WriteToAnotherBankFile(hDlg, &ef);
        break;
    case CMD_SAVE_BANK:
        e->SaveEffect(&ef);
        WriteBankFile(hDlg, &ef);
        break;
    case CMD_CLOSE_BANK: CloseEffBankFile(); break;
    default: return false;
    }
    if (result == 1) {
        standIn = false;   // the musician's choice, sent whole
        UpdateSynth(hDlg);
        change.Replaced();
    }
    return true;
}

BOOL Command(HWND hDlg, WPARAM id, WORD notification)
{
    if (!e || EditCommand(id))   // a control speaking while the controls are built or released
        return TRUE;
    switch (id) {
    case IDOK:
    case IDCANCEL: return Close(hDlg);
    case ID_DELAY_PITCH:
        if (e->dly_pitch.AskValue() >= 0)
            e->dly_pitch.IsUpdated(notification);
        return TRUE;
    case CMD_SEND:
        e->SaveEffect(&ef);
        SendPatchToSynth(&ef);
        standIn = false;   // sent whole by the musician's own choice
        RecordSent();
        return TRUE;
    case CMD_RECEIVE: {
        // A receive that fails leaves the editor and the instrument as they are.
        RecordChange change;
        if (GetPatchFromSynth(&ef) == 0) {
            standIn = false;
            UpdateSynth(hDlg);
            change.Replaced();
        }
        return TRUE;
    }
    case ID_CHORD: {
        // The chords set on the staff are one step to undo.
        RecordChange change;
        ModalDialog("BLANK", CHORD_DIAL, hDlg);
        change.Edited();
        return TRUE;
    }
    case CMD_RESET_MPU: midi->ResetMPU(); return TRUE;
    case CMD_TEST_MPU: TestMPU(); return TRUE;
    case CMD_MICROTUNE: ShowMicroTuneEditor(hDlg); return TRUE;
    case CMD_SYNTH_SETUP: ShowSystemSetup(hDlg); return TRUE;
    case CMD_HELP: Help(); return TRUE;
    default: break;
    }
    if (id >= ID_PAN_LFO && id <= ID_PAN_NOTE) {
        e->pan_type.SelectRadioButton(static_cast<WORD>(id));
        return TRUE;
    }
    if (id == ID_PAN_I_II || id == ID_PAN_II_I) {
        e->pan_direct.SelectRadioButton(static_cast<WORD>(id));
        return TRUE;
    }
    return BankCommand(hDlg, id) ? TRUE : FALSE;
}

} // namespace

Effect::Effect(HWND hDlg, EFFBD* record)
    : dly_time(hDlg, ID_DELAY_TIME, 0, 127, Byte(record->ef1t), P_TIME, GROUP_EFFBD),
      dly_feedback(hDlg, ID_DELAY_FEEDBACK, 0, 7, Byte(record->ef1f), P_FEEDBACK, GROUP_EFFBD),
      dly_level(hDlg, ID_DELAY_LEVEL, 0, 99, Byte(record->ef1l), P_LEVEL, GROUP_EFFBD),
      dly_pitch(hDlg, ID_DELAY_PITCH, pitch, Byte(record->ef1p), P_PITCH, GROUP_EFFBD),
      pan_type(hDlg, ID_PAN_LFO, ID_PAN_NOTE, static_cast<WORD>(ID_PAN_LFO + Byte(record->ef2s)), P_PAN_SELECT,
               GROUP_EFFBD),
      pan_direct(hDlg, ID_PAN_I_II, ID_PAN_II_I, static_cast<WORD>(ID_PAN_I_II + Byte(record->ef2d)), P_PAN_DIRECTION,
                 GROUP_EFFBD),
      pan_range(hDlg, ID_PAN_RANGE, 0, 99, Byte(record->ef2r), P_RANGE, GROUP_EFFBD)
{
    dly_time.ShowIn(ID_TIME_READOUT, PLAIN_READOUT);
    dly_feedback.ShowIn(ID_DELAY_FEEDBACK_READOUT, PLAIN_READOUT);
    dly_level.ShowIn(ID_LEVEL_READOUT, PLAIN_READOUT);
    pan_range.ShowIn(ID_RANGE_READOUT, PLAIN_READOUT);
}

void Effect::SaveEffect(EFFBD* record)
{
    // A slider's byte outside its range, as a list's outside its lines, is kept until it moves.
    record->ef1t = dly_time.RecordByte();
    record->ef1p = ListValue(dly_pitch, record->ef1p);
    record->ef1f = dly_feedback.RecordByte();
    record->ef1l = dly_level.RecordByte();
    record->ef2d = static_cast<char>(pan_direct.AskValue());
    record->ef2s = static_cast<char>(pan_type.AskValue());
    record->ef2r = pan_range.RecordByte();
}

MidiPotentiometer* Effect::SliderOf(int id)
{
    for (MidiPotentiometer* slider : {&dly_time, &dly_feedback, &dly_level, &pan_range})
        if (slider->ident == id)
            return slider;
    return nullptr;
}

BOOL EFFECT_DIAL(HWND hDlg, UINT mess, WPARAM wParam, LPARAM lParam)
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

void ShowEffectEditor(HWND hWin) { ModalDialog("EFFECTS", EFFECT_DIAL, hWin); }

void UpdateSynth(HWND hDlg)
{
    ReleaseControls();   // the pitch box is emptied for the new controls
    e = new Effect(hDlg, &ef);
    SendPatchToSynth(&ef);
}

void SendPatchToSynth(const EFFBD* record)
{
    if (midi->SndPatch(record) < 0)
        SendProblem("SndPatch EFFBD");
}

int GetPatchFromSynth(EFFBD* record)
{
    if (midi->GetPatch(record) < 0) {
        ReceiveProblem("GetPatch EFFBD");
        return -1;
    }
    return 0;
}
