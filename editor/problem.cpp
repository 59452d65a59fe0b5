// The program's error box, one per user action, and the question before a bank goes to the instrument.
#include "problem.h"

#include <string>

#include "msgbox.h"
#include "user.h"

namespace {

constexpr const char* CAPTION = "Error Situation";

// The failures of the action under way, shown when it is over.
struct PendingProblem {
    std::string text;   // the first
    int count = 0;
    DWORD action = 0;
};
PendingProblem pending;

int ShowBox(const std::string& text)
{
    return MessageBox(GetActiveWindow(), text.c_str(), CAPTION, MB_OK | MB_ICONSTOP);
}

} // namespace

void ShowPendingProblems()
{
    if (pending.count == 0)
        return;
    const PendingProblem shown = pending;
    pending = {};
    ShowBox(shown.count == 1 ? shown.text
                             : shown.text + " (" + std::to_string(shown.count) + " messages not sent)");
}

int Problem(const char* text)
{
    const DWORD action = GetUserAction();
    if (pending.count > 0 && pending.action != action)
        ShowPendingProblems();
    if (action == 0)
        return ShowBox(text ? text : "");
    if (pending.count++ == 0) {
        pending.text = text ? text : "";
        pending.action = action;
        SetUserActionDoneHook(ShowPendingProblems);   // shows it once the action is over
    }
    return IDOK;
}

bool AskSendBank(InstrumentBank bank)
{
    ShowPendingProblems();
    const char* text = bank == InstrumentBank::Voices
                           ? "Sending the bank replaces the 32 internal voices of the TX81Z."
                           : "Sending the bank replaces the 32 performances of the TX81Z.";
    return MessageBox(GetActiveWindow(), text, "Send Bank", MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
}
