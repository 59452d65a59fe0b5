// Voice editor page 2: opening and closing, the controls' moves, the voice name and the page's menu.
#include "tx81zvp2.h"

#include <cstring>

#include "edit_session.h"
#include "help.h"
#include "microtune_editor.h"
#include "printout.h"
#include "problem.h"
#include "sheet_export.h"
#include "tx81zabo.h"
#include "tx81zdia.h"
#include "voice_inventions.h"
#include "tx81zeff.h"
#include "tx81zsys.h"
#include "tx81zvp1.h"
#include "tx81zvpr.h"

VoicePage2* v2 = nullptr;

namespace {

constexpr WPARAM CMD_SAVE_VOICE = 504, CMD_SEND_VOICE = 511, CMD_EFFECT_EDIT = 520, CMD_SYNTH_SETUP = 522,
                 CMD_DIAGRAM = 590, CMD_ABOUT = 591, CMD_HELP = 592;
constexpr WPARAM CMD_MICROTUNE = 521;
constexpr char FIRST_NAME_PARAMETER = 77;
constexpr int NAME_LENGTH = 10;

// The last focus notification of the name field: only what the user types while it has the focus is taken.
WORD fsm_name_status = 0;
// Set while the page shows a whole voice put back: the name field then speaks of the page's own text.
bool refreshing = false;
HWND page2 = 0;   // the page's dialog while it is open

BOOL Open(HWND hDlg)
{
    FlushListBoxesAtDelete = 0;
    v2 = new VoicePage2(hDlg, &vb, &ab);
    page2 = hDlg;
    fsm_name_status = EN_KILLFOCUS;
    UpdateWindowName(hDlg, 2);
    EditPageOpened(hDlg, "VOICE2");
    return TRUE;
}

BOOL Close(HWND hDlg)
{
    EditPageClosed(hDlg);
    page2 = 0;
    v2->SaveVoice(hDlg, &vb, &ab);
    FlushListBoxesAtDelete = 1;
    delete v2;
    v2 = nullptr;
    FlushListBoxesAtDelete = 0;
    EndDialog(hDlg, 0);
    return TRUE;
}

void NameNotification(HWND hDlg, WORD code)
{
    if (code == EN_SETFOCUS || code == EN_KILLFOCUS) {
        fsm_name_status = code;
        if (code == EN_KILLFOCUS)
            TextLeft();
    } else if (code == EN_CHANGE && fsm_name_status == EN_SETFOCUS && !refreshing && !PuttingTextBack()) {
        char before[NAME_LENGTH];
        std::memcpy(before, vb.voicename, NAME_LENGTH);
        SetWindowName(hDlg, 2);
        SendNameToSynth();
        TextTyped(hDlg, ID_NAME, GROUP_VCED, FIRST_NAME_PARAMETER, before, vb.voicename, NAME_LENGTH);
    }
}

BOOL Command(HWND hDlg, WPARAM id, WORD notification)
{
    // The name field speaks already while the page is being built.
    if (id == ID_NAME) {
        NameNotification(hDlg, notification);
        return TRUE;
    }
    if (!v2 || EditCommand(id) || InventionCommand(hDlg, id))
        return TRUE;
    if (MidiCheckButton* box = v2->CheckBoxOf(id)) {
        box->ToggleCheckButton();
        return TRUE;
    }
    switch (id) {
    case IDOK:
    case IDCANCEL:
    case ID_PAGE: return Close(hDlg);
    case ID_LFO_WAVE: v2->LFOwave.IsUpdated(notification); break;
    case CMD_SAVE_VOICE: Problem("Save Voice not implemented"); break;
    case CMD_SEND_VOICE:
        v2->SaveVoice(hDlg, &vb, &ab);
        SendPatchToSynth();
        RecordSent();
        break;
    case CMD_EFFECT_EDIT: ShowEffectEditor(hDlg); break;
    case CMD_MICROTUNE: ShowMicroTuneEditor(hDlg); break;
    case CMD_SYNTH_SETUP: ShowSystemSetup(hDlg); break;
    case CMD_DIAGRAM:
        v2->SaveVoice(hDlg, &vb, &ab);
        ShowDiagram(hDlg);
        break;
    case CMD_EXPORT_PDF: {
        // The voice as both pages show it: page 1's moves went into vb and ab when this page opened.
        VCED voice = vb;
        ACED additional = ab;
        v2->SaveVoice(hDlg, &voice, &additional);
        ExportSheetPdf(hDlg, SheetTitle(voice.voicename, sizeof voice.voicename), VoiceSheet(&voice, &additional));
        break;
    }
    case CMD_ABOUT: ModalDialog("ABOUT", ABOUT_DIAL, hDlg); break;
    case CMD_HELP: Help(); break;
    default: break;
    }
    return TRUE;
}

} // namespace

BOOL VOICE_PAGE2(HWND hDlg, UINT mess, WPARAM wParam, LPARAM lParam)
{
    switch (mess) {
    case WM_INITDIALOG: return Open(hDlg);
    case WM_HSCROLL:
    case WM_VSCROLL:
        if (MidiPotentiometer* slider = v2 ? v2->SliderOf(GetDlgCtrlID(static_cast<HWND>(HIWORD(lParam)))) : nullptr)
            slider->PotentiometerMove(wParam, LOWORD(lParam));
        return TRUE;
    case WM_RBUTTONDOWN:
        v2->SaveVoice(hDlg, &vb, &ab);
        ShowDiagram(hDlg);
        return TRUE;
    case WM_COMMAND: return ReadoutCommand(hDlg, wParam, lParam) || Command(hDlg, wParam, HIWORD(lParam));
    default: return FALSE;
    }
}

void TakeVoiceOfPage2(VCED* v, ACED* a)
{
    if (v2)
        v2->SaveVoice(page2, v, a);
}

void ShowVoiceOnPage2()
{
    if (!v2)
        return;
    refreshing = true;
    v2->Update(page2, &vb, &ab);
    refreshing = false;
    UpdateWindowName(page2, 2);
}

void RetitlePage2()
{
    if (v2)
        UpdateWindowName(page2, 2);
}

void SetWindowName(HWND hDlg, int page)
{
    char text[NAME_LENGTH + 1] = "";
    GetDlgItemText(hDlg, ID_NAME, text, sizeof text);
    char name[NAME_LENGTH];
    for (int k = 0; k < NAME_LENGTH; ++k)
        name[k] = ' ';
    for (int k = 0; k < NAME_LENGTH && text[k]; ++k) {
        const unsigned char c = static_cast<unsigned char>(text[k]);
        name[k] = c < 0x20 || c >= 0x80 ? ' ' : static_cast<char>(c);
    }
    for (int k = 0; k < NAME_LENGTH; ++k)
        vb.voicename[k] = name[k];
    UpdateWindowName(hDlg, page);
}

void SendNameToSynth()
{
    for (int k = 0; k < NAME_LENGTH; ++k) {
        MidiParam letter(static_cast<char>(FIRST_NAME_PARAMETER + k), GROUP_VCED);
        letter.SendParam(vb.voicename[k]);
    }
}
