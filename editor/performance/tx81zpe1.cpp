// Performance editor page 1: opening and closing with the dump file, the controls' moves, the name, the notes and the menu.
#include "tx81zpe1.h"

#include <cstring>

#include "edit_session.h"
#include "help.h"
#include "home_dir.h"
#include "microtune_editor.h"
#include "mpu_test.h"
#include "printout.h"
#include "problem.h"
#include "sheet_export.h"
#include "tx81zabo.h"
#include "tx81zbkp.h"
#include "tx81zeff.h"
#include "tx81zpe2.h"
#include "tx81zppr.h"
#include "tx81zsys.h"

PCED p{};

namespace performance {

PerfPage1* p1 = nullptr;
WORD fsm_name_status = 0;

}  // namespace performance

namespace {

using namespace performance;

constexpr const char* PCED_DUMP = "PCED.DMP";
constexpr char FIRST_NAME_PARAMETER = 100;
constexpr int NAME_LENGTH = 10;
constexpr int MAX_NOTES = 8;

// Menu commands of page 1.
constexpr WPARAM CMD_NEW_BANK = 501, CMD_OPEN_BANK = 502, CMD_EDIT = 503, CMD_SAVE = 504, CMD_SAVE_BANK_AS = 505,
                 CMD_SAVE_BANK = 506, CMD_CLOSE_BANK = 507, CMD_SEND_BANK = 513, CMD_RECEIVE_BANK = 514;
constexpr WPARAM CMD_PRINT = 508, CMD_SEND = 511, CMD_RECEIVE = 512, CMD_RESET_MPU = 515, CMD_TEST_MPU = 516,
                 CMD_EFFECT_EDIT = 520, CMD_SYNTH_SETUP = 522, CMD_DIAGRAM = 590, CMD_ABOUT = 591, CMD_HELP = 592;
constexpr WPARAM CMD_MICROTUNE = 521;

// Set while the page shows a new record: the name box then speaks of the
// page's own SetDlgItemText, not of the musician's typing.
bool refreshing = false;
HWND page1 = 0;          // the page's dialog while it is open
char caption[64] = "";   // the page's own title; compare adds to it

void Retitle()
{
    char title[sizeof caption + 32];
    wsprintf(title, "%s%s", caption, CompareTitle());
    SetWindowText(page1, title);
    RetitlePerfPage2();
}

// The performance as the history, compare and the bank list's audition see it.
class PerfEdits final : public WholeRecord {
public:
    void Take(RecordImage& image) override
    {
        PCED record = p;
        p1->SavePerf(&record);
        TakePerfOfPage2(&record);
        std::memcpy(image.bytes.data(), &record, sizeof record);
    }

    void Show(const RecordImage& image) override
    {
        std::memcpy(&p, image.bytes.data(), sizeof p);
        p1 = Reset_ScreenAndSynth(page1, p1, 1);
        ShowPerfOnPage2();
        Retitle();
    }

    void Send(const RecordImage& image) override
    {
        PCED record;
        std::memcpy(&record, image.bytes.data(), sizeof record);
        SendPatchToSynth(&record);
    }

    bool Store(int group, int param, char value) override
    {
        if (group != GROUP_PCED || param < 0 || param >= static_cast<int>(sizeof p))
            return false;
        reinterpret_cast<char*>(&p)[param] = value;
        return true;
    }

    void Retitle() override { ::Retitle(); }
};
static_assert(sizeof(PCED) <= sizeof(RecordImage::bytes));

PerfEdits perfEdits;

BOOL Open(HWND hDlg)
{
    midi->PatchFromFile(InHome(PCED_DUMP).c_str(), &p);
    FlushListBoxesAtDelete = 0;
    p1 = new PerfPage1(hDlg, &p);
    page1 = hDlg;
    GetWindowText(hDlg, caption, sizeof caption);
    SendPatchToSynth(&p);
    OpenEditSession(perfEdits, CompareOffer::Offered);
    EditPageOpened(hDlg, "PERF1");
    return TRUE;
}

BOOL Close(HWND hDlg)
{
    if (!MaySetBankAside(perf_librarian::PERF_LIBRARY, hDlg))
        return TRUE;   // Cancel: the editor stays open
    EditPageClosed(hDlg);
    CloseEditSession();
    p1->SavePerf(&p);
    midi->PatchToFile(InHome(PCED_DUMP).c_str(), &p);
    PerfPage1* page = p1;
    p1 = nullptr;   // what the controls say while they go is not heard
    FlushListBoxesAtDelete = 1;
    delete page;
    FlushListBoxesAtDelete = 0;
    EndDialog(hDlg, 0);
    return TRUE;
}

BOOL Scroll(WPARAM code, LPARAM lParam)
{
    const int id = GetDlgCtrlID(static_cast<HWND>(HIWORD(lParam)));
    MidiPotentiometer* slider = p1 ? p1->SliderOf(id) : nullptr;
    if (!slider)
        return TRUE;
    slider->PotentiometerMove(static_cast<WORD>(code), LOWORD(lParam));
    return TRUE;
}

void NameNotification(HWND hDlg, WORD code)
{
    if (code == EN_SETFOCUS || code == EN_KILLFOCUS) {
        fsm_name_status = code;
        if (code == EN_KILLFOCUS)
            TextLeft();
    } else if (code == EN_CHANGE && fsm_name_status == EN_SETFOCUS && !PuttingTextBack()) {
        char before[NAME_LENGTH];
        std::memcpy(before, p.PerfName, NAME_LENGTH);
        GetPerfName(hDlg);
        SendPerfNameToSynth();
        TextTyped(hDlg, ID_PERF_NAME, GROUP_PCED, FIRST_NAME_PARAMETER, before, p.PerfName, NAME_LENGTH);
    }
}

// A control of an instrument row; false when the id is none of them.
bool InstrumentCommand(int id, WORD notification)
{
    InstrPage1* instrument = id >= ID_INSTR_VOICE ? p1->Instrument((id - ID_INSTR_VOICE) / INSTR_STEP) : nullptr;
    if (!instrument)
        return false;
    switch ((id - ID_INSTR_VOICE) % INSTR_STEP + ID_INSTR_VOICE) {
    case ID_INSTR_VOICE: instrument->Voice.IsUpdated(notification); break;
    case ID_INSTR_NOTES: check_notes(notification, p1, &instrument->Notes); break;
    case ID_INSTR_CHANEL: instrument->Chanel.IsUpdated(notification); break;
    case ID_INSTR_LFO: instrument->LFO.IsUpdated(notification); break;
    case ID_INSTR_OUT: instrument->Out.IsUpdated(notification); break;
    case ID_INSTR_UTUNE: instrument->uTune.ToggleCheckButton(); break;
    default: break;
    }
    return true;
}

// The bank commands; a performance placed in p (result 1) is shown and sent.
void BankCommand(HWND hDlg, WPARAM id)
{
    RecordChange change;
    int result = 0;
    switch (id) {
    case CMD_NEW_BANK: result = CreateBankFile(hDlg, &p); break;
    case CMD_OPEN_BANK: result = ReadBankFile(hDlg, &p); break;
    case CMD_EDIT: result = ReadPerfFromBankFile(hDlg, &p); break;
    case CMD_SAVE:
        p1->SavePerf(&p);
        WritePerfToBankFile(hDlg, &p);
        break;
    case CMD_SAVE_BANK_AS:
        p1->SavePerf(&p);
        WriteToAnotherBankFile(hDlg, &p);
        break;
    case CMD_SAVE_BANK:
        p1->SavePerf(&p);
        WriteBankFile(hDlg, &p);
        break;
    case CMD_CLOSE_BANK: ClosePerfBankFile(); break;
    case CMD_SEND_BANK: SendBankFile(hDlg, &p); break;
    case CMD_RECEIVE_BANK: result = ReceiveBankFile(hDlg, &p); break;
    default: break;
    }
    if (result == 1) {
        p1 = Reset_ScreenAndSynth(hDlg, p1, 1);
        change.Replaced();
    }
}

// The sheet of the performance as the pages show it, moves since the last save point included.
void ExportSheet(HWND hDlg)
{
    PCED performance = p;
    p1->SavePerf(&performance);
    TakePerfOfPage2(&performance);
    ExportSheetPdf(hDlg, SheetTitle(performance.PerfName, sizeof performance.PerfName), PerfSheet(&performance));
}

BOOL Command(HWND hDlg, WPARAM id, WORD notification)
{
    if (!p1 || refreshing || EditCommand(id))   // the page speaking while it is built, refreshed or destroyed
        return TRUE;
    if (InstrumentCommand(static_cast<int>(id), notification))
        return TRUE;
    switch (id) {
    case IDOK:
    case IDCANCEL: return Close(hDlg);
    case ID_PERF_NAME: NameNotification(hDlg, notification); break;
    case ID_ASSIGN: p1->Assign.ToggleCheckButton(); break;
    case ID_PERF_PAGE: ModalDialog("PERF2", PERF_PAGE2, hDlg); break;
    case ID_UTUNE_TABLE: p1->uTuneTab.IsUpdated(notification); break;
    case ID_UTUNE_KEY: p1->uTuneKey.IsUpdated(notification); break;
    case CMD_PRINT: PerfPrint(&p); break;
    case CMD_EXPORT_PDF: ExportSheet(hDlg); break;
    case CMD_SEND:
        p1->SavePerf(&p);
        SendPatchToSynth(&p);
        RecordSent();
        break;
    case CMD_RECEIVE: {
        // Nothing (or something damaged) came: the page keeps what the synth plays.
        RecordChange change;
        if (GetPatchFromSynth(&p) == 0) {
            p1 = Reset_ScreenAndSynth(hDlg, p1, 0);
            change.Replaced();
        }
        break;
    }
    case CMD_RESET_MPU: midi->ResetMPU(); break;
    case CMD_TEST_MPU: TestMPU(); break;
    case CMD_EFFECT_EDIT: ShowEffectEditor(hDlg); break;
    case CMD_MICROTUNE: ShowMicroTuneEditor(hDlg); break;
    case CMD_SYNTH_SETUP: ShowSystemSetup(hDlg); break;
    case CMD_DIAGRAM: p1->SavePerf(&p); break;
    case CMD_ABOUT: ModalDialog("ABOUT", ABOUT_DIAL, hDlg); break;
    case CMD_HELP: Help(); break;
    default:
        if (id >= ID_EFFECT_OFF && id <= ID_EFFECT_CHORD)
            p1->Effect.SelectRadioButton(static_cast<WORD>(id));
        else
            BankCommand(hDlg, id);
        break;
    }
    return TRUE;
}

}  // namespace

BOOL PERF_PAGE1(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: return Open(hDlg);
    case WM_HSCROLL:
    case WM_VSCROLL: return Scroll(wParam, lParam);
    case WM_RBUTTONDOWN: return TRUE;
    case WM_COMMAND: return ReadoutCommand(hDlg, wParam, lParam) || Command(hDlg, wParam, HIWORD(lParam));
    default: return FALSE;
    }
}

void GetPerfName(HWND hDlg)
{
    char text[NAME_LENGTH + 1] = "";
    GetDlgItemText(hDlg, ID_PERF_NAME, text, sizeof text);
    char name[NAME_LENGTH];
    for (char& c : name)
        c = ' ';
    for (int k = 0; k < NAME_LENGTH && text[k]; ++k) {
        const unsigned char c = static_cast<unsigned char>(text[k]);
        name[k] = c < 0x20 || c > 0x7F ? ' ' : static_cast<char>(c);
    }
    for (int k = 0; k < NAME_LENGTH; ++k)
        p.PerfName[k] = name[k];
}

void SendPerfNameToSynth()
{
    MidiParam letter(FIRST_NAME_PARAMETER, GROUP_PCED);
    for (int k = 0; k < NAME_LENGTH; ++k) {
        letter.NewParamNum(static_cast<char>(FIRST_NAME_PARAMETER + k));
        letter.SendParam(p.PerfName[k]);
    }
}

PerfPage1* Reset_ScreenAndSynth(HWND hDlg, PerfPage1* page, int toSynth)
{
    if (toSynth)
        SendPatchToSynth(&p);
    if (!page) {
        Problem("Cannot realloc PerfPage1");
        return page;
    }
    refreshing = true;
    page->Update(hDlg, &p);
    refreshing = false;
    return page;
}

void check_notes(WORD NotifiCode, PerfPage1* page, MidiFixedComboBox* c)
{
    if (NotifiCode != CBN_SELCHANGE || c->AskValue() < 0)
        return;
    int sum = 0;
    for (int ix = 0; ix < NUM_INSTRUMENTS; ++ix) {
        const short notes = page->Instrument(ix)->Notes.AskValue();
        sum += notes > 0 ? notes : 0;   // a box without a selection holds no notes
    }
    if (sum > MAX_NOTES) {
        const int left = c->AskValue() - (sum - MAX_NOTES);
        c->CorrectValue(static_cast<WORD>(left > 0 ? left : 0));
        Problem("Too many notes selected!");
    }
    c->IsUpdated(CBN_SELCHANGE);
}
