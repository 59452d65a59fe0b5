// The program's error box, one per user action, what a failed receive saw, and the question before a bank goes to the instrument.
#include "problem.h"

#include <cstdio>
#include <string>

#include "io401.h"
#include "link_status.h"
#include "midi_interface.h"
#include "msgbox.h"
#include "tx81zmid.h"
#include "user.h"

namespace {

constexpr const char* CAPTION = "Error Situation";
constexpr int DEFAULT_MPU_PORT = 0x330;   // where the interface sits on today's machines

// The failures of the action under way, shown when it is over.
struct PendingProblem {
    std::string text;     // the first
    std::string detail;   // what the first failure saw, on a line of its own
    int count = 0;
    DWORD action = 0;
};
PendingProblem pending;

int ShowBox(const std::string& text)
{
    return MessageBox(GetActiveWindow(), text.c_str(), CAPTION, MB_OK | MB_ICONSTOP);
}

std::string WithDetail(const std::string& text, const std::string& detail)
{
    return detail.empty() ? text : text + "\n" + detail;
}

int ShowProblem(const char* text, const std::string& detail)
{
    const DWORD action = GetUserAction();
    if (pending.count > 0 && pending.action != action)
        ShowPendingProblems();
    if (action == 0)
        return ShowBox(WithDetail(text ? text : "", detail));
    if (pending.count++ == 0) {
        pending.text = text ? text : "";
        pending.detail = detail;
        pending.action = action;
        SetUserActionDoneHook(ShowPendingProblems);   // shows it once the action is over
    }
    return IDOK;
}

// A device number as Configure shows it: 1..16, or OFF.
std::string ShownChannel(int device)
{
    return device < 0 ? "OFF" : std::to_string(device + 1);
}

std::string OtherDeviceHint()
{
    const std::string seen = ShownChannel(midi->AskAnsweringDevice());
    const std::string hint =
        "The TX81Z answered as device " + seen + ": set MIDI channel " + seen + " in File > Configure";
    // With the channel OFF there is no transmit channel to match.
    return midi->AskChanel() < 0 ? hint : hint + ", or its transmit channel to " + ShownChannel(midi->AskChanel());
}

std::string PortText(int port)
{
    char text[8];
    std::snprintf(text, sizeof text, "%x", static_cast<unsigned>(port));
    return text;
}

// Why the interface failed the send, and what to do about it.
std::string InterfaceHint()
{
    switch (io401_trouble()) {
    case InterfaceTrouble::NoAnswer:
        if (MPU_PORT_DATA != DEFAULT_MPU_PORT)
            return "No MPU-401 answers at port " + PortText(MPU_PORT_DATA)
                 + ": set \"Port (MPU)\" back to 330 in File > Configure.";
        return "No MPU-401 answers at port 330: check that the MIDI interface is there, at the port "
               "\"Port (MPU)\" in File > Configure names.";
    case InterfaceTrouble::OutputStuck: {
        const std::string port = MidiInterfaceInUse();
        return "The MIDI port " + (port == MIDI_SIMULATOR ? std::string() : port + " ")
             + "takes nothing: it has gone (a cable pulled, the JACK server stopped). Pick it again once it "
               "is back, or another one, in File > Configure, \"MIDI interface:\".";
    }
    case InterfaceTrouble::None: break;
    }
    return "";
}

std::string Lines(const std::string& first, const std::string& second)
{
    if (first.empty() || second.empty())
        return first + second;
    return first + "\n" + second;
}

} // namespace

void ShowPendingProblems()
{
    if (pending.count == 0)
        return;
    const PendingProblem shown = pending;
    pending = {};
    const std::string first =
        shown.count == 1 ? shown.text : shown.text + " (" + std::to_string(shown.count) + " messages not sent)";
    ShowBox(WithDetail(first, shown.detail));
}

int Problem(const char* text)
{
    return ShowProblem(text, "");
}

std::string FailedReceiveHint()
{
    if (!midi)
        return "";
    switch (midi->AskLastAnswer()) {
    case AnswerSeen::Nothing:
        return "The TX81Z did not answer: check both MIDI cables, that it receives on the MIDI channel of "
               "File > Configure, and Sys Info AVAIL (UTILITY, SYS).";
    case AnswerSeen::OtherDevice: return OtherDeviceHint();
    case AnswerSeen::NotAsked: return InterfaceHint();
    case AnswerSeen::Accepted:
    case AnswerSeen::Damaged: break;
    }
    return "";
}

std::string FailedSendHint()
{
    if (!midi)
        return "";
    // A send that failed says nothing of the device number; what the last
    // answer said of it is worth knowing all the same.
    const bool otherDevice = midi->AskLastAnswer() == AnswerSeen::OtherDevice;
    return Lines(InterfaceHint(), otherDevice ? OtherDeviceHint() : "");
}

int SendProblem(const char* text)
{
    return ShowProblem(text, FailedSendHint());
}

int ReceiveProblem(const char* text)
{
    return ShowProblem(text, FailedReceiveHint());
}

bool AskSendBank(InstrumentBank bank)
{
    ShowPendingProblems();
    const char* text = bank == InstrumentBank::Voices
                           ? "Sending the bank replaces the 32 internal voices of the TX81Z."
                           : "Sending the bank replaces the 32 performances of the TX81Z.";
    return MessageBox(GetActiveWindow(), text, "Send Bank", MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
}
