// The main window's status lines: what they say about the link, and keeping them up to date.
#include "link_status.h"

#include <iterator>

#include "frame.h"
#include "midi_interface.h"
#include "tx81zmid.h"

namespace {

// Where the lines stand in the main window's client area, in pixels: under its picture.
constexpr int STATUS_LEFT = 20, STATUS_TOP = 112, STATUS_WIDTH = 600, STATUS_LINE = 20;
constexpr int STATUS_IDS[] = {ID_STATUS_INTERFACE, ID_STATUS_DEVICE, ID_STATUS_ANSWER, ID_STATUS_RESULT,
                              ID_STATUS_SOUND};

std::string interfaceName;   // empty: the built-in simulator
std::string resultLine;
std::string soundLine;
HWND statusWindow = 0;

// The main window that got the lines, while it is still there: a window of
// the program's class is bound to its object, other windows are not.
HWND StatusWindow()
{
    return statusWindow && IsWindow(statusWindow) && GetPointer(statusWindow) ? statusWindow : 0;
}

std::string ChannelText(char device) { return std::to_string(device + 1); }

void Refresh()
{
    const HWND hMain = StatusWindow();
    if (!hMain)
        return;
    SetDlgItemText(hMain, ID_STATUS_INTERFACE, InterfaceStatus().c_str());
    SetDlgItemText(hMain, ID_STATUS_DEVICE, DeviceStatus().c_str());
    SetDlgItemText(hMain, ID_STATUS_ANSWER, AnswerStatus().c_str());
    SetDlgItemText(hMain, ID_STATUS_RESULT, resultLine.c_str());
    SetDlgItemText(hMain, ID_STATUS_SOUND, soundLine.c_str());
}

} // namespace

std::string MidiInterfaceInUse()
{
    return interfaceName.empty() ? MIDI_SIMULATOR : interfaceName;
}

std::string InterfaceStatus()
{
    return "MIDI interface: " + MidiInterfaceInUse();
}

std::string DeviceStatus()
{
    const char device = midi ? midi->AskChanel() : -1;
    return device < 0 ? "Device number: OFF (the TX81Z hears nothing)" : "Device number: " + ChannelText(device);
}

std::string AnswerStatus()
{
    if (!midi || midi->AskChanel() < 0)
        return "";
    if (!midi->AskedSinceLinkChanged())
        return "TX81Z not asked yet: Receive in an editor asks it";
    switch (midi->AskLastAnswer()) {
    case AnswerSeen::Accepted: return "TX81Z answers on channel " + ChannelText(midi->AskChanel());
    case AnswerSeen::OtherDevice:
        return "TX81Z answers as device " + ChannelText(static_cast<char>(midi->AskAnsweringDevice()))
             + ", not " + ChannelText(midi->AskChanel());
    case AnswerSeen::CutOff: return "TX81Z answer cut off: check the cable and any MIDI merge box";
    case AnswerSeen::NotAsked:
    case AnswerSeen::Nothing:
    case AnswerSeen::Damaged: break;
    }
    return "no answer: check the cables, the device number and Sys Info AVAIL";
}

void ShowLinkStatus(HWND hMain)
{
    if (hMain == StatusWindow() && GetDlgItem(hMain, ID_STATUS_INTERFACE))
        return;   // already there, and kept up to date
    statusWindow = hMain;
    LinkChanged = Refresh;
    for (int k = 0; k < static_cast<int>(std::size(STATUS_IDS)); ++k) {
        if (GetDlgItem(hMain, STATUS_IDS[k]))
            continue;
        CreateWindow("static", "", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, STATUS_LEFT,
                     STATUS_TOP + STATUS_LINE * k, STATUS_WIDTH, STATUS_LINE - 4, hMain,
                     static_cast<HMENU>(STATUS_IDS[k]), Main::hInstance, nullptr);
    }
    Refresh();
}

void NoteMidiInterface(const std::string& name)
{
    if (name != interfaceName && midi)
        midi->ForgetAnswer();
    interfaceName = name;
    Refresh();
}

bool StatusSeen()
{
    const HWND hMain = StatusWindow();
    return hMain && GetDlgItem(hMain, ID_STATUS_RESULT) && GetActiveWindow() == hMain;
}

void SetStatusLine(const char* text)
{
    resultLine = text ? text : "";
    Refresh();
}

void SetSoundStatus(const char* text)
{
    soundLine = text ? text : "";
    Refresh();
}

std::string SoundStatus() { return soundLine; }
