// The Casio MT-260 panel: voices and rhythms chosen from lists, each choice sent as one program change.
#include "mt260pe.h"

#include <initializer_list>

#include "channel_message.h"
#include "problem.h"
#include "tx81zmid.h"

// The MT-260's own voice and rhythm names, in program-number order.
const char* const voice_tab[] = {
    "Piano",      "Harpsichord",   "Vibraphone",  "Jazz Organ", "Pipe Organ",  "Brass-ens",
    "Flute",      "Chorus",        "Bells",       "Percussion", "Elec Piano",  "Funky Clavi",
    "Jazz Guitar", "Organ",        "Accordion",   "Strings",    "Synth-Reed",  "MetallicSound",
    "Synth-ens",  "Bass",          "HonkyTonk",   "Marimba",    "Oboe",        "Trumpet",
    "Strings 2",  "Harp",          "Synth Celesta", "Synth Clavi", "Fantasy",  "Miracle",
    nullptr};
const char* const rhythm_tab[] = {
    "Rock 1", "8 Beat 1", "16 Beat 1", "Disco 1", "Pops 1", "Slow Rock 1", "Swing",  "Samba",   "BosaNova", "Waltz",
    "Rock 2", "8 Beat 2", "16 Beat 2", "Disco 2", "Pops 2", "Slow Rock 2", "Reggae", "Tango",   "Beguine",  "March",
    nullptr};

namespace {

constexpr int ID_INSTR1 = 101, ID_INSTR2 = 102, ID_INSTR3 = 103, ID_RHYTHM = 104;
constexpr unsigned char PROGRAM_CHANGE = 0xC0;   // + channel 0..15

Mt260* p = nullptr;

int PartOf(int id) { return id - ID_INSTR1; }

} // namespace

Mt260::Mt260(HWND hDlg)
    : Instr1(hDlg, ID_INSTR1, voice_tab, 0), Instr2(hDlg, ID_INSTR2, voice_tab, 0),
      Instr3(hDlg, ID_INSTR3, voice_tab, 0), Instr4(hDlg, ID_RHYTHM, rhythm_tab, 0)
{
}

void Mt260::SendToMt260(int ix, FixedComboBox& Instr)
{
    const short program = Instr.AskValue();
    if (program < 0)
        return;
    const unsigned char change[] = {static_cast<unsigned char>(PROGRAM_CHANGE + ix), static_cast<unsigned char>(program)};
    if (SndChannelMessage(change, sizeof change) < 0)
        SendProblem("Cannot send to MT260");
}

FixedComboBox* Mt260::ListOf(int id)
{
    for (FixedComboBox* list : {&Instr1, &Instr2, &Instr3, &Instr4})
        if (list->ident == id)
            return list;
    return nullptr;
}

BOOL MT260_PERF(HWND hDlg, UINT mess, WPARAM wParam, LPARAM lParam)
{
    switch (mess) {
    case WM_INITDIALOG:
        p = new Mt260(hDlg);
        return TRUE;
    case WM_COMMAND:
        if (wParam == IDOK || wParam == IDCANCEL) {
            FlushListBoxesAtDelete = 1;
            Mt260* gone = p;
            p = nullptr;
            delete gone;
            FlushListBoxesAtDelete = 0;
            EndDialog(hDlg, 0);
            return TRUE;
        }
        if (FixedComboBox* list = p ? p->ListOf(static_cast<int>(wParam)) : nullptr) {
            if (HIWORD(lParam) != CBN_SELCHANGE)
                return FALSE;
            p->SendToMt260(PartOf(static_cast<int>(wParam)), *list);
            return TRUE;
        }
        return FALSE;
    case WM_RBUTTONDOWN: return TRUE;
    default: return FALSE;
    }
}

void ShowMt260Panel(HWND hWin) { ModalDialog("MT260", MT260_PERF, hWin); }
