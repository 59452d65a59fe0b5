// The Morph dialog: a slider from voice A (the editor's) to voice B (the one compared with, or a voice of the bank), sending what changes as it moves.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "dialog_keys.h"
#include "edit_session.h"
#include "tx81zbkv.h"
#include "tx81zvp1.h"
#include "voice_inventions.h"
#include "wcl.h"

namespace {

constexpr int ID_VOICE_A = 601, ID_VOICE_B = 602, ID_MORPH = 603, ID_MORPH_VALUE = 604, ID_PLAY = 605;

// One voice B may be: the one compared with, or an entry of the bank in memory.
struct Candidate {
    std::string line;
    VoiceRecords voice;
};

struct Morph {
    VoiceRecords a;
    VoiceRecords b;
    VoiceRecords sent;   // what the instrument holds now
    int percent = 0;
    std::vector<Candidate> candidates;
    std::unique_ptr<Potentiometer> slider;
};

std::unique_ptr<Morph> morph;

std::string NameOf(const VoiceRecords& voice) { return std::string(voice.vced.voicename, sizeof voice.vced.voicename); }

std::vector<Candidate> Candidates()
{
    std::vector<Candidate> candidates;
    RecordImage reference;
    if (CompareReference(reference)) {
        VoiceRecords voice;
        std::memcpy(&voice.vced, reference.bytes.data(), sizeof voice.vced);
        std::memcpy(&voice.aced, reference.bytes.data() + sizeof voice.vced, sizeof voice.aced);
        candidates.push_back({"Compare: " + NameOf(voice), voice});
    }
    for (int ix = 0; ix < 32; ++ix) {
        VoiceRecords voice;
        Vmem2VbAb(static_cast<unsigned>(ix), &voice.vced, &voice.aced, &voice_librarian::vmem_bnk);
        char line[24];
        std::snprintf(line, sizeof line, "%2d: %-10.10s", ix + 1, voice.vced.voicename);
        candidates.push_back({line, voice});
    }
    return candidates;
}

// The morph at the slider's place: what changed goes to the instrument as parameter changes.
void SendMorph(HWND hDlg)
{
    const VoiceRecords target = MorphVoice(morph->a, morph->b, morph->percent);
    SendParameterChanges(VoiceChanges(morph->sent, target));
    morph->sent = target;
    SetDlgItemText(hDlg, ID_MORPH_VALUE, (std::to_string(morph->percent) + " %").c_str());
}

BOOL Open(HWND hDlg)
{
    morph = std::make_unique<Morph>();
    morph->a = ShownVoice();
    morph->sent = morph->a;
    morph->candidates = Candidates();
    morph->b = morph->candidates.front().voice;
    morph->slider = std::make_unique<Potentiometer>(hDlg, ID_MORPH, 0, 100, 0);
    SetDlgItemText(hDlg, ID_VOICE_A, NameOf(morph->a).c_str());
    for (const Candidate& candidate : morph->candidates)
        SendDlgItemMessage(hDlg, ID_VOICE_B, CB_ADDSTRING, 0, candidate.line.c_str());
    SendDlgItemMessage(hDlg, ID_VOICE_B, CB_SETCURSEL, 0, 0);
    SetDlgItemText(hDlg, ID_MORPH_VALUE, "0 %");
    SetInventionKeys(hDlg);
    return TRUE;
}

// OK keeps the morph as one step; Cancel sends A back.
BOOL Close(HWND hDlg, bool keep)
{
    SetDialogKeys(hDlg, nullptr, 0);
    EditCommand(CMD_NOTE_OFF);
    const bool moved = !(morph->sent == morph->a);
    if (moved && keep)
        TakeInventedVoice(morph->sent, Delivery::OnTheInstrument);
    else if (moved)
        SendEditedRecord();
    morph.reset();
    EndDialog(hDlg, keep ? 1 : 2);
    return TRUE;
}

void ChooseB(HWND hDlg)
{
    const LONG line = SendDlgItemMessage(hDlg, ID_VOICE_B, CB_GETCURSEL, 0, 0);
    if (line < 0 || line >= static_cast<LONG>(morph->candidates.size()))
        return;
    morph->b = morph->candidates[static_cast<std::size_t>(line)].voice;
    SendMorph(hDlg);
}

BOOL Command(HWND hDlg, WPARAM id, WORD notification)
{
    if (!morph || InventionKeyCommand(id))
        return TRUE;
    switch (id) {
    case ID_VOICE_B:
        if (notification == CBN_SELCHANGE)
            ChooseB(hDlg);
        return TRUE;
    case ID_PLAY: EditCommand(CMD_PLAY); return TRUE;
    case IDOK: return Close(hDlg, true);
    case IDCANCEL: return Close(hDlg, false);
    default: return TRUE;
    }
}

} // namespace

BOOL MORPH_DIAL(HWND hDlg, UINT mess, WPARAM wParam, LPARAM lParam)
{
    switch (mess) {
    case WM_INITDIALOG: return Open(hDlg);
    case WM_HSCROLL:
        if (morph) {
            morph->slider->PotentiometerMove(wParam, LOWORD(lParam));
            if (morph->slider->AskValue() != morph->percent) {
                morph->percent = morph->slider->AskValue();
                SendMorph(hDlg);
            }
        }
        return TRUE;
    case WM_COMMAND: return Command(hDlg, wParam, HIWORD(lParam));
    default: return FALSE;
    }
}
