// The configuration dialog and the profile keys of section [Wexo] it writes.
#include "tx81zcon.h"

#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "audio.h"
#include "bank_transfer.h"
#include "home_dir.h"
#include "io401.h"
#include "link_status.h"
#include "midi_interface.h"
#include "midi_keyboard.h"
#include "msgbox.h"
#include "note_names.h"
#include "problem.h"
#include "profile.h"
#include "tx81zmid.h"

namespace {

constexpr int ID_HOME = 101;
constexpr int ID_CHANNEL = 102;
constexpr int ID_TRACK = 103;
constexpr int ID_PRINTER = 104;
constexpr int ID_PORT = 105;
constexpr int ID_INTERFACE = 107;
constexpr int ID_AUDIO = 600;
constexpr int ID_VERIFY_SEND = 602;
constexpr int ID_NOTE_NAMES = 610;
constexpr int ID_KEYBOARD = 612;

constexpr int PATH_BUFFER = 128;

constexpr const char* NO_AUDIO_OUTPUT = "Sound: no audio output";

// Line k is MIDI channel k; "OFF" is 0.
constexpr const char* Chan_tab[] = {"OFF", "1", "2",  "3",  "4",  "5",  "6",  "7",  "8", "9",
                                    "10",  "11", "12", "13", "14", "15", "16", nullptr};
// Line k is NoteNaming k: German first, the instrument's own and the default.
constexpr const char* NoteNames_tab[] = {"German: A, B, H", "English: A, A#, B", nullptr};
// Line k is MPU-401 track k + 1.
constexpr const char* Track_tab[] = {"TRK1", "TRK2", "TRK3", "TRK4", "TRK5", "TRK6", "TRK7", "TRK8", nullptr};

char* DirString = nullptr;
std::string HomeShown;   // the home directory as the dialog opened with it
char* PrintString = nullptr;
char PortString[4];
Config* p = nullptr;
// The MIDI interfaces and the audio outputs there are, each looked for once
// each time the dialog opens: the lines shown, the line chosen and the name
// kept at OK all come from the same list.
std::vector<std::string> InterfaceNames;
std::vector<std::string> AudioNames;
std::vector<std::string> KeyboardNames;
// The last focus notification of the home, printer and port boxes: only
// what the user types while a box has the focus is taken.
WORD fsm_path_status = EN_KILLFOCUS;
WORD fsm_print_status = EN_KILLFOCUS;
WORD fsm_port_status = EN_KILLFOCUS;

std::string ConfiguredDevice()
{
    char name[PATH_BUFFER];
    GetProfileString("Wexo", "MidiDevice", MIDI_SIMULATOR, name, sizeof name);
    return name;
}

std::string ConfiguredAudio()
{
    char name[PATH_BUFFER];
    GetProfileString("Wexo", "AudioDevice", AUDIO_DEFAULT, name, sizeof name);
    return name;
}

std::string ConfiguredKeyboard()
{
    char name[PATH_BUFFER];
    GetProfileString("Wexo", "MidiKeyboard", MIDI_KEYBOARD_NONE, name, sizeof name);
    return name;
}

// The line of `names` that is `chosen`; the first when none is.
WORD LineOf(const std::vector<std::string>& names, const std::string& chosen)
{
    for (std::size_t k = 0; k < names.size(); ++k)
        if (names[k] == chosen)
            return static_cast<WORD>(k);
    return 0;
}

// The lines of a list of names (the MIDI interfaces, the audio outputs), as
// a table the list box object fills itself from.
struct InterfaceTable {
    explicit InterfaceTable(std::vector<std::string> list) : names(std::move(list))
    {
        for (const std::string& name : names)
            lines.push_back(name.c_str());
        lines.push_back(nullptr);
    }
    std::vector<std::string> names;
    std::vector<const char*> lines;
};

void KeepTyped(HWND hDlg, int id, WORD status, char* buffer, int size)
{
    if (status == EN_SETFOCUS)
        GetDlgItemText(hDlg, id, buffer, size);
}

void EditBoxNotification(HWND hDlg, int id, WORD code)
{
    WORD& status = id == ID_HOME ? fsm_path_status : id == ID_PRINTER ? fsm_print_status : fsm_port_status;
    if (code == EN_SETFOCUS || code == EN_KILLFOCUS) {
        status = code;
    } else if (code == EN_CHANGE) {
        if (id == ID_HOME)
            KeepTyped(hDlg, id, status, DirString, PATH_BUFFER);
        else if (id == ID_PRINTER)
            KeepTyped(hDlg, id, status, PrintString, PATH_BUFFER);
        else
            KeepTyped(hDlg, id, status, PortString, sizeof PortString);
    }
}

// The profile may refuse a key (read-only, on a full disk): the choice still
// counts for this run, and the user hears once that it was not saved.
bool settingsSaved = true;

void Keep(LPCSTR section, LPCSTR key, LPCSTR value)
{
    if (!WriteProfileString(section, key, value))
        settingsSaved = false;
}

void SaveSettings(HWND hDlg)
{
    settingsSaved = true;
    DirString[PATH_BUFFER - 1] = '\0';
    Keep("Wexo", "Home", DirString);
    // A new home counts at once: the editors' dump files go there from now on.
    if (HomeShown != DirString)
        MoveHome(DirString);
    PrintString[PATH_BUFFER - 1] = '\0';
    Keep("Wexo", "Printer", PrintString);

    PortString[3] = '\0';
    const int port = MpuPortFromText(PortString);
    wsprintf(PortString, "%x", port);
    Keep("Wexo", "PortMPU", PortString);
    MPU_PORT_DATA = port;
    MPU_PORT_STAT = port + 1;

    // A list without a selection keeps what the link has.
    char number[8];
    if (const short channelLine = p->MidiChan.AskValue(); channelLine >= 0) {
        midi->ConfigChanel(static_cast<char>(channelLine - 1));
        wsprintf(number, "%d", channelLine);
        Keep("Wexo", "MIDIchanel", number);
    }
    if (const short trackLine = p->MpuTrack.AskValue(); trackLine >= 0) {
        midi->ConfigMPUtrack(static_cast<char>(trackLine));
        wsprintf(number, "%d", trackLine + 1);
        Keep("Wexo", "MPUtrack", number);
    }

    if (const short interfaceLine = p->MidiInterface.AskValue();
        interfaceLine >= 0 && static_cast<std::size_t>(interfaceLine) < InterfaceNames.size()) {
        Keep("Wexo", "MidiDevice", InterfaceNames[static_cast<std::size_t>(interfaceLine)].c_str());
        ConnectConfiguredMidiDevice();
    }
    char audio[PATH_BUFFER];
    if (p->SoundOutput.AskValue() >= 0 && GetDlgItemText(hDlg, ID_AUDIO, audio, sizeof audio) > 0) {
        Keep("Wexo", "AudioDevice", audio);
        ConnectConfiguredAudioDevice();
    }
    if (const short keyboardLine = p->Keyboard.AskValue();
        keyboardLine >= 0 && static_cast<std::size_t>(keyboardLine) < KeyboardNames.size()) {
        Keep("Wexo", "MidiKeyboard", KeyboardNames[static_cast<std::size_t>(keyboardLine)].c_str());
        ConnectConfiguredMidiKeyboard();
    }
    Keep("Wexo", VERIFY_SEND_KEY, p->VerifySend.AskValue() ? "1" : "0");
    if (const short namingLine = p->NoteNames.AskValue(); namingLine >= 0)
        Keep("Wexo", NOTE_NAMES_KEY, NoteNamingWord(static_cast<NoteNaming>(namingLine)));
    if (!settingsSaved) {
        const std::string text = "Cannot save the settings in " + ProfilePath();
        Problem(text.c_str());
    }
}

BOOL Close(HWND hDlg)
{
    FlushListBoxesAtDelete = 1;
    delete p;
    p = nullptr;
    FlushListBoxesAtDelete = 0;
    delete[] PrintString;
    PrintString = nullptr;
    delete[] DirString;
    DirString = nullptr;
    EndDialog(hDlg, 0);
    return TRUE;
}

BOOL Open(HWND hDlg)
{
    DirString = new (std::nothrow) char[PATH_BUFFER];
    if (!DirString) {
        Problem("Cannot alloc memory (DirString)");
        EndDialog(hDlg, 0);
        return TRUE;
    }
    PrintString = new (std::nothrow) char[PATH_BUFFER];
    if (!PrintString) {
        Problem("Cannot alloc memory (PrintString)");
        EndDialog(hDlg, 0);
        delete[] DirString;
        DirString = nullptr;
        return TRUE;
    }
    InterfaceNames = MidiInterfaceList();
    AudioNames = AudioOutputList();
    KeyboardNames = MidiKeyboardList();
    p = new Config(hDlg);
    fsm_path_status = EN_KILLFOCUS;
    fsm_print_status = EN_KILLFOCUS;
    fsm_port_status = EN_KILLFOCUS;
    return TRUE;
}

} // namespace

Config::Config(HWND hDlg)
    : MidiChan(hDlg, ID_CHANNEL, Chan_tab, static_cast<WORD>(midi->AskChanel() + 1)),
      MpuTrack(hDlg, ID_TRACK, Track_tab, static_cast<BYTE>(midi->AskMPUtrack())),
      MidiInterface(hDlg, ID_INTERFACE, InterfaceTable(InterfaceNames).lines.data(),
                    LineOf(InterfaceNames, ConfiguredDevice())),
      SoundOutput(hDlg, ID_AUDIO, InterfaceTable(AudioNames).lines.data(), LineOf(AudioNames, ConfiguredAudio())),
      Keyboard(hDlg, ID_KEYBOARD, InterfaceTable(KeyboardNames).lines.data(),
               LineOf(KeyboardNames, ConfiguredKeyboard())),
      VerifySend(hDlg, ID_VERIFY_SEND, VerifyBankSends() ? 1 : 0),
      NoteNames(hDlg, ID_NOTE_NAMES, NoteNames_tab, static_cast<WORD>(ConfiguredNoteNaming()))
{
    GetProfileString("Wexo", "Home", "C:\\WEXO", DirString, PATH_BUFFER);
    HomeShown = DirString;
    SetDlgItemText(hDlg, ID_HOME, DirString);
    GetProfileString("Wexo", "Printer", "LPT1", PrintString, PATH_BUFFER);
    SetDlgItemText(hDlg, ID_PRINTER, PrintString);
    GetProfileString("Wexo", "PortMPU", "330", PortString, sizeof PortString);
    char shown[8];
    wsprintf(shown, "%03x", MpuPortFromText(PortString));
    SetDlgItemText(hDlg, ID_PORT, shown);
}

BOOL CONFIG_DIAL(HWND hDlg, UINT mess, WPARAM wParam, LPARAM lParam)
{
    switch (mess) {
    case WM_INITDIALOG: return Open(hDlg);
    case WM_COMMAND:
        switch (wParam) {
        case ID_HOME:
        case ID_PRINTER:
        case ID_PORT: EditBoxNotification(hDlg, wParam, HIWORD(lParam)); return TRUE;
        case ID_CHANNEL:
        case ID_TRACK:
        case ID_INTERFACE:
        case ID_AUDIO:
        case ID_KEYBOARD:
        case ID_NOTE_NAMES: return TRUE;   // the lists are read at OK
        case ID_VERIFY_SEND:
            p->VerifySend.ToggleCheckButton();
            return TRUE;
        case IDOK:
            SaveSettings(hDlg);
            return Close(hDlg);
        case IDCANCEL: return Close(hDlg);
        default: return FALSE;
        }
    case WM_RBUTTONDOWN: return TRUE;
    default: return FALSE;
    }
}

void ConnectConfiguredMidiDevice()
{
    const std::string device = ConfiguredDevice();
    if (UseMidiInterface(device)) {
        NoteMidiInterface(device.empty() ? MIDI_SIMULATOR : device);
        return;
    }
    NoteMidiInterface(MIDI_SIMULATOR);
    const std::string text = "The MIDI interface \"" + device + "\" is not there. Wexo uses the " +
                             MIDI_SIMULATOR + " until you choose another one in Configure.";
    MessageBox(GetActiveWindow(), text.c_str(), "MIDI interface", MB_OK | MB_ICONEXCLAMATION);
}

void ConnectConfiguredAudioDevice()
{
    const std::string output = ConfiguredAudio();
    std::string problem;
    if (UseAudioOutput(output, problem)) {
        SetSoundStatus("");
        return;
    }
    // A machine without sound is no fault of the musician's: the status says
    // it, no box asks for a click at every start.
    if (output == AUDIO_DEFAULT) {
        SetSoundStatus(NO_AUDIO_OUTPUT);
        return;
    }
    SetSoundStatus("");
    const std::string text = "The audio output \"" + output + "\" does not play (" + problem +
                             "). The simulated TX81Z stays silent until you choose another one in Configure.";
    MessageBox(GetActiveWindow(), text.c_str(), "Audio output", MB_OK | MB_ICONEXCLAMATION);
}

void ConnectConfiguredMidiKeyboard()
{
    const std::string keyboard = ConfiguredKeyboard();
    if (UseMidiKeyboard(keyboard))
        return;
    const std::string text = "The MIDI keyboard \"" + keyboard + "\" is not there: choose it again in Configure once it is";
    SetStatusLine(text.c_str());
}
