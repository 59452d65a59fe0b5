// Voice editor page 1: opening and closing with the dump files, the controls' moves, and the page's menu.
#include "tx81zvp1.h"

#include <cstring>

#include "edit_session.h"
#include "envelope_graph.h"
#include "help.h"
#include "home_dir.h"
#include "initvoice.h"
#include "microtune_editor.h"
#include "mpu_test.h"
#include "msgbox.h"
#include "opendlg.h"
#include "printout.h"
#include "problem.h"
#include "sheet_export.h"
#include "tx81zabo.h"
#include "tx81zbkv.h"
#include "tx81zdia.h"
#include "tx81zeff.h"
#include "tx81zsys.h"
#include "tx81zvp2.h"
#include "tx81zvpr.h"
#include "voice_inventions.h"

VCED vb = INITIAL_VCED;
ACED ab = INITIAL_ACED;
VoicePage1* v1 = nullptr;

namespace {

constexpr const char* VCED_DUMP = "VCED.DMP";
constexpr const char* ACED_DUMP = "ACED.DMP";

// Menu commands of page 1.
constexpr WPARAM CMD_NEW_BANK = 501, CMD_OPEN_BANK = 502, CMD_EDIT = 503, CMD_SAVE = 504, CMD_SAVE_BANK_AS = 505,
                 CMD_SAVE_BANK = 506, CMD_CLOSE_BANK = 507, CMD_SEND_BANK = 513, CMD_RECEIVE_BANK = 514;
constexpr WPARAM CMD_PRINT = 508, CMD_SEND = 511, CMD_RECEIVE = 512, CMD_RESET_MPU = 515, CMD_TEST_MPU = 516,
                 CMD_EFFECT_EDIT = 520, CMD_SYNTH_SETUP = 522, CMD_DIAGRAM = 590, CMD_ABOUT = 591, CMD_HELP = 592;
constexpr WPARAM CMD_MICROTUNE = 521;

// Where each operator's envelope is drawn, in dialog units: at the foot of
// its panel of "VOICE1", one panel further for each operator.
constexpr int ENVELOPE_LEFT = 10, ENVELOPE_TOP = 198, ENVELOPE_WIDTH = 122, ENVELOPE_HEIGHT = 40,
              PANEL_WIDTH = 138;

HWND page1 = 0;   // the page's dialog while it is open

// The voice as the history, compare and the bank list's audition see it: vb
// and ab followed by one another, as both pages show them.
class VoiceEdits final : public WholeRecord {
public:
    void Take(RecordImage& image) override
    {
        VCED voice = vb;
        ACED additional = ab;
        v1->SaveVoice(&voice, &additional);
        TakeVoiceOfPage2(&voice, &additional);
        Put(image, voice, additional);
    }

    void Show(const RecordImage& image) override
    {
        Get(image, vb, ab);
        v1 = Reset_ScreenAndSynth(page1, v1, 1);
        ShowVoiceOnPage2();
    }

    void Send(const RecordImage& image) override
    {
        VCED voice;
        ACED additional;
        Get(image, voice, additional);
        if (midi->SndPatch(&additional) < 0)
            SendProblem("SndPatch ACED");
        else if (midi->SndPatch(&voice) < 0)
            SendProblem("SndPatch VCED");
        else if (!v1->AllOperatorsOn())
            v1->UpdOpsNonMute();
    }

    bool Store(int group, int param, char value) override
    {
        char* record = group == GROUP_VCED ? reinterpret_cast<char*>(&vb) : reinterpret_cast<char*>(&ab);
        const int size = group == GROUP_VCED ? static_cast<int>(sizeof vb) : static_cast<int>(sizeof ab);
        if ((group != GROUP_VCED && group != GROUP_ACED) || param < 0 || param >= size)
            return false;
        record[param] = value;
        return true;
    }

    void Retitle() override
    {
        UpdateWindowName(page1, 1);
        RetitlePage2();
    }

private:
    static void Put(RecordImage& image, const VCED& voice, const ACED& additional)
    {
        std::memcpy(image.bytes.data(), &voice, sizeof voice);
        std::memcpy(image.bytes.data() + sizeof voice, &additional, sizeof additional);
    }
    static void Get(const RecordImage& image, VCED& voice, ACED& additional)
    {
        std::memcpy(&voice, image.bytes.data(), sizeof voice);
        std::memcpy(&additional, image.bytes.data() + sizeof voice, sizeof additional);
    }
};
static_assert(sizeof(VCED) + sizeof(ACED) <= sizeof(RecordImage::bytes));

VoiceEdits voiceEdits;

bool IsFrequencyControl(int id)
{
    const int inPanel = (id - ID_FREQ) % PANEL_STEP;
    return id >= ID_FREQ && id < ID_FREQ + 4 * PANEL_STEP && (inPanel == 0 || inPanel == 1);
}

bool IsEnvelopeControl(int id)
{
    const int inPanel = (id - ID_FREQ) % PANEL_STEP + ID_FREQ;
    return id >= ID_FREQ && id < ID_FREQ + 4 * PANEL_STEP && inPanel >= ID_AR && inPanel <= ID_RR;
}

EnvelopeRates RatesOf(OPPage1& panel)
{
    return {panel.EGar.AskValue(), panel.EGd1r.AskValue(), panel.EGd1l.AskValue(), panel.EGd2r.AskValue(),
            panel.EGrr.AskValue()};
}

// The four envelopes as the sliders stand.
void PaintEnvelopes(HWND hDlg)
{
    PAINTSTRUCT ps;
    const HDC hDC = BeginPaint(hDlg, &ps);
    if (v1) {
        OPPage1* panels[] = {&v1->op1, &v1->op2, &v1->op3, &v1->op4};
        for (int ix = 0; ix < 4; ++ix)
            DrawEnvelope(hDC, EnvelopeBox(hDlg, ix), RatesOf(*panels[ix]));
    }
    EndPaint(hDlg, &ps);
}

// A moved envelope slider, or a new voice: the envelopes are drawn anew at once.
void RedrawEnvelopes(HWND hDlg)
{
    InvalidateRect(hDlg, nullptr, TRUE);
    UpdateWindow(hDlg);
}

BOOL Open(HWND hDlg)
{
    midi->PatchFromFile(InHome(VCED_DUMP).c_str(), &vb);
    midi->PatchFromFile(InHome(ACED_DUMP).c_str(), &ab);
    FlushListBoxesAtDelete = 0;
    v1 = new VoicePage1(hDlg, &vb, &ab);
    page1 = hDlg;
    SendPatchToSynth();
    UpdateWindowName(hDlg, 1);
    OpenEditSession(voiceEdits, CompareOffer::Offered);
    AddInventionsToMenu(hDlg);
    StartInventions();
    EditPageOpened(hDlg, "VOICE1");
    return TRUE;
}

BOOL Close(HWND hDlg)
{
    if (!MaySetBankAside(voice_librarian::VOICE_LIBRARY, hDlg))
        return TRUE;   // Cancel: the editor stays open
    EditPageClosed(hDlg);
    CloseEditSession();
    v1->SaveVoice(&vb, &ab);
    FlushListBoxesAtDelete = 1;
    delete v1;
    v1 = nullptr;
    FlushListBoxesAtDelete = 0;
    midi->PatchToFile(InHome(VCED_DUMP).c_str(), &vb);
    midi->PatchToFile(InHome(ACED_DUMP).c_str(), &ab);
    EndDialog(hDlg, 0);
    return TRUE;
}

BOOL Scroll(WPARAM code, LPARAM lParam)
{
    const int id = GetDlgCtrlID(static_cast<HWND>(HIWORD(lParam)));
    MidiPotentiometer* slider = v1 ? v1->SliderOf(id) : nullptr;
    if (!slider)
        return TRUE;
    slider->PotentiometerMove(code, LOWORD(lParam));
    if (IsFrequencyControl(id))
        v1->PanelOf(id)->FreqValue.Update();
    if (IsEnvelopeControl(id))
        RedrawEnvelopes(slider->hDlg);
    return TRUE;
}

// A control of an operator panel; false when the id is none of them.
bool PanelCommand(int id, WORD notification)
{
    OPPage1* panel = v1->PanelOf(id);
    if (!panel)
        return false;
    const int inPanel = (id - ID_FREQ) % PANEL_STEP + ID_FREQ;
    if (inPanel == ID_FIX_RANGE) {
        panel->FixRange.IsUpdated(notification);
        panel->FreqValue.Update();
    } else if (inPanel == ID_FIXED) {
        panel->FreqType.ToggleCheckButton();
        panel->FreqValue.Update();
    } else if (inPanel == ID_WAVE) {
        panel->Wave.IsUpdated(notification);
    } else if (inPanel >= ID_EG_SHIFT && inPanel <= ID_EG_SHIFT + 3) {
        panel->EGshift.SelectRadioButton(static_cast<WORD>(id));
    } else if (inPanel == ID_ON) {
        const WORD before = panel->NonMute.AskValue();
        panel->NonMute.ToggleCheckButton();
        v1->UpdOpsNonMute();
        // The box is no synth-bound control of its own: it tells the history itself.
        ControlChanged(panel->NonMute.hDlg,
                       {.ident = panel->NonMute.ident, .kind = StepControl::CheckBox, .group = GROUP_VCED,
                        .param = VCED_OPERATOR_MASK, .before = before, .after = panel->NonMute.AskValue()});
    }
    return true;
}

// The frequency box with the focus, null when none has it.
FreqBox* FocusedFrequency(HWND hDlg)
{
    const HWND focus = GetFocus();
    if (!focus || GetParent(focus) != hDlg)
        return nullptr;
    const int id = GetDlgCtrlID(focus);
    OPPage1* panel = v1->PanelOf(id);
    return panel && panel->FreqValue.ident == id ? &panel->FreqValue : nullptr;
}

// The frequency boxes take typed text as the readouts do: their text is
// selected when they get the focus and taken when they lose it, or on Enter
// or a menu command while they hold it. TRUE when the command was theirs alone.
BOOL FrequencyCommand(HWND hDlg, WPARAM id, LPARAM lParam)
{
    if (!v1)
        return FALSE;
    if (OPPage1* panel = v1->PanelOf(id); panel && panel->FreqValue.ident == id) {
        if (HIWORD(lParam) == EN_SETFOCUS)
            SendDlgItemMessage(hDlg, id, EM_SETSEL, 0, MAKELONG(0, 0xFFFF));
        else if (HIWORD(lParam) == EN_KILLFOCUS)
            panel->FreqValue.TakeTyped();
        return TRUE;
    }
    FreqBox* focused = FocusedFrequency(hDlg);
    if (!focused || id == IDCANCEL || !focused->HoldsTyped())
        return FALSE;
    const bool enter = id == IDOK || (LOWORD(lParam) != 0 && HIWORD(lParam) == BN_CLICKED);
    const bool menu = lParam == 0;
    if (!enter && !menu)
        return FALSE;
    focused->TakeTyped();
    return enter ? TRUE : FALSE;
}

// The bank commands; a voice chosen from the bank (result 1) is shown and
// sent. The title names the bank's file after each: the one Save Bank writes.
void BankCommand(HWND hDlg, WPARAM id)
{
    RecordChange change;
    int result = 0;
    switch (id) {
    case CMD_NEW_BANK: result = CreateBankFile(hDlg, &vb, &ab); break;
    case CMD_OPEN_BANK: result = ReadBankFile(hDlg, &vb, &ab); break;
    case CMD_EDIT: result = ReadVoiceFromBankFile(hDlg, &vb, &ab); break;
    case CMD_SAVE:
        v1->SaveVoice(&vb, &ab);
        WriteVoiceToBankFile(hDlg, &vb, &ab);
        break;
    case CMD_SAVE_BANK_AS:
        v1->SaveVoice(&vb, &ab);
        WriteToAnotherBankFile(hDlg, &vb, &ab);
        break;
    case CMD_SAVE_BANK:
        v1->SaveVoice(&vb, &ab);
        WriteBankFile(hDlg, &vb, &ab);
        break;
    case CMD_CLOSE_BANK: CloseVoiceBankFile(); break;
    case CMD_SEND_BANK: SendBankFile(hDlg, &vb, &ab); break;
    case CMD_RECEIVE_BANK: result = ReceiveBankFile(hDlg, &vb, &ab); break;
    default: break;
    }
    if (result == 1) {
        v1 = Reset_ScreenAndSynth(hDlg, v1, 1);
        change.Replaced();
    }
    UpdateWindowName(hDlg, 1);
}

// The voice from the synth onto the page. The refresh shows every operator
// on, while the instrument keeps the operator mask it was sent last: after a
// voice that came, the page's mask goes out when it was not all on before.
// Nothing (or something damaged) came: the page keeps the moves made since
// the last save point, which is what the synth plays. A voice that came is
// shown with all operators on, so the synth hears the page's mask again.
void Receive(HWND hDlg)
{
    RecordChange change;
    const bool allOnBefore = v1->AllOperatorsOn();
    if (GetPatchFromSynth() != 0)
        return;
    v1 = Reset_ScreenAndSynth(hDlg, v1, 0);
    if (!allOnBefore)
        v1->UpdOpsNonMute();
    change.Replaced();
}

// The sheet of the voice as the page shows it, moves since the last save point included.
void ExportSheet(HWND hDlg)
{
    VCED voice = vb;
    ACED additional = ab;
    v1->SaveVoice(&voice, &additional);
    ExportSheetPdf(hDlg, SheetTitle(voice.voicename, sizeof voice.voicename), VoiceSheet(&voice, &additional));
}

void ShowPage2(HWND hDlg)
{
    v1->SaveVoice(&vb, &ab);
    ModalDialog("VOICE2", VOICE_PAGE2, hDlg);
    UpdateWindowName(hDlg, 1);
}

BOOL Command(HWND hDlg, WPARAM id, WORD notification)
{
    if (!v1 || EditCommand(id) || InventionCommand(hDlg, id))   // a control speaking while the page is built
        return TRUE;
    if (PanelCommand(id, notification))
        return TRUE;
    switch (id) {
    case IDOK:
    case IDCANCEL: return Close(hDlg);
    case ID_ALG: v1->Alg.IsUpdated(notification); break;
    case ID_MONO: v1->Mono.ToggleCheckButton(); break;
    case ID_TRANSPOSE: v1->Transpose.IsUpdated(notification); break;
    case ID_PAGE: ShowPage2(hDlg); break;
    case CMD_PRINT: VoicePrint(&vb, &ab); break;
    case CMD_EXPORT_PDF: ExportSheet(hDlg); break;
    case CMD_SEND:
        v1->SaveVoice(&vb, &ab);
        SendPatchToSynth();
        RecordSent();
        break;
    case CMD_RECEIVE: Receive(hDlg); break;
    case CMD_RESET_MPU: midi->ResetMPU(); break;
    case CMD_TEST_MPU: TestMPU(); break;
    case CMD_EFFECT_EDIT: ShowEffectEditor(hDlg); break;
    case CMD_MICROTUNE: ShowMicroTuneEditor(hDlg); break;
    case CMD_SYNTH_SETUP: ShowSystemSetup(hDlg); break;
    case CMD_DIAGRAM:
        v1->SaveVoice(&vb, &ab);
        ShowDiagram(hDlg);
        break;
    case CMD_ABOUT: ModalDialog("ABOUT", ABOUT_DIAL, hDlg); break;
    case CMD_HELP: Help(); break;
    default: BankCommand(hDlg, id); break;
    }
    return TRUE;
}

} // namespace

BOOL VOICE_PAGE1(HWND hDlg, UINT mess, WPARAM wParam, LPARAM lParam)
{
    switch (mess) {
    case WM_INITDIALOG: return Open(hDlg);
    case WM_HSCROLL:
    case WM_VSCROLL: return Scroll(wParam, lParam);
    case WM_RBUTTONDOWN:
        v1->SaveVoice(&vb, &ab);
        ShowDiagram(hDlg);
        return TRUE;
    case WM_COMMAND:
        return ReadoutCommand(hDlg, wParam, lParam) || FrequencyCommand(hDlg, wParam, lParam) ||
               Command(hDlg, wParam, HIWORD(lParam));
    case WM_PAINT:
        PaintEnvelopes(hDlg);
        return TRUE;
    default: return FALSE;
    }
}

VoicePage1* Reset_ScreenAndSynth(HWND hDlg, VoicePage1* page, int toSynth)
{
    page->Update(hDlg, &vb, &ab);
    RedrawEnvelopes(hDlg);
    UpdateWindowName(hDlg, 1);
    if (toSynth)
        SendPatchToSynth();
    return page;
}

VoiceRecords ShownVoice()
{
    VoiceRecords voice{vb, ab};
    if (v1)
        v1->SaveVoice(&voice.vced, &voice.aced);
    TakeVoiceOfPage2(&voice.vced, &voice.aced);
    return voice;
}

void TakeInventedVoice(const VoiceRecords& voice, Delivery delivery)
{
    if (!v1)
        return;
    RecordChange change;
    const bool allOnBefore = v1->AllOperatorsOn();
    vb = voice.vced;
    ab = voice.aced;
    v1 = Reset_ScreenAndSynth(page1, v1, delivery == Delivery::Send ? 1 : 0);
    ShowVoiceOnPage2();
    // The refresh shows every operator on; the instrument hears that too.
    if (delivery == Delivery::OnTheInstrument && !allOnBefore)
        v1->UpdOpsNonMute();
    change.Edited();
}

void AuditionVoice(const VoiceRecords& voice)
{
    VCED v = voice.vced;
    ACED a = voice.aced;
    if (midi->SndPatch(&a) < 0)
        Problem("SndPatch ACED");
    else if (midi->SndPatch(&v) < 0)
        Problem("SndPatch VCED");
}

RECT EnvelopeBox(HWND hDlg, int ix)
{
    RECT box{ENVELOPE_LEFT + PANEL_WIDTH * ix, ENVELOPE_TOP, ENVELOPE_LEFT + PANEL_WIDTH * ix + ENVELOPE_WIDTH,
             ENVELOPE_TOP + ENVELOPE_HEIGHT};
    MapDialogRect(hDlg, &box);
    return box;
}

void UpdateWindowName(HWND hDlg, int page)
{
    char name[11];
    std::memcpy(name, vb.voicename, 10);
    name[10] = '\0';
    char title[150];
    wsprintf(title, "TX81Z - Voice Editor  %.60s [%-10.10s]   Page %d of 2 %s",
             BankFileName(voice_librarian::VOICE_LIBRARY), name, page, CompareTitle());
    SetWindowText(hDlg, title);
}
