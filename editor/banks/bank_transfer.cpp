// Send Bank with its check: the bank received back entry by entry, memory protection read and switched off on request, the result in one line.
#include "bank_transfer.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "link_status.h"
#include "msgbox.h"
#include "profile.h"
#include "tx81zmid.h"
#include "user.h"

namespace {

constexpr const char* CAPTION = "Send Bank";
constexpr char P_MEMORY_PROTECT = 8;   // the system setup's parameter (and byte) of memory protection
constexpr int ENTRIES_LISTED = 8;      // entries a difference names before "and N more"

constexpr char PROTECTED_QUESTION[] =
    "The TX81Z ignored the bank: its memory protection is on. Switch it off and send again?";

// What the instrument kept of the bank sent.
struct Check {
    bool received = false;      // the bank came back
    std::vector<int> differ;    // the entries that are not what was sent
};

// What the instrument's own setup says of its memory protection.
enum class Protection { On, Off, Unknown };

int Send(const BankDump& bank)
{
    if (!midi)
        return -1;
    return bank.name ? midi->SndPatch(bank.bytes, bank.size, bank.name)
                     : midi->SndPatch(bank.bytes, bank.size, bank.format);
}

Check Compare(const BankDump& bank)
{
    Check check;
    std::vector<char> back(static_cast<std::size_t>(bank.size));
    const int got = bank.name ? midi->GetPatch(back.data(), bank.size, bank.name)
                              : midi->GetPatch(back.data(), bank.size, bank.format);
    if (got != 0)
        return check;
    check.received = true;
    for (int ix = 0; ix < bank.stored; ++ix)
        if (!bank.SameEntry(bank.bytes, back.data(), ix))
            check.differ.push_back(ix);
    return check;
}

Protection ReadProtection()
{
    SYSBD setup{};
    if (midi->GetPatch(&setup) != 0)
        return Protection::Unknown;
    return setup.mlock != 0 ? Protection::On : Protection::Off;
}

bool Voices(const BankDump& bank) { return bank.kind == InstrumentBank::Voices; }

// An entry as the instrument's display names it: I01 .. I32, PF01 .. PF24.
std::string EntryName(const BankDump& bank, int ix)
{
    char name[8];
    std::snprintf(name, sizeof name, Voices(bank) ? "I%02d" : "PF%02d", ix + 1);
    return name;
}

std::string Stored(const BankDump& bank)
{
    return Voices(bank) ? "TX81Z stored all 32 voices"
                        : "TX81Z stored all 24 performances (it has no memories for 25 to 32)";
}

// "The TX81Z did not store 3 of the 32 voices: I02, I05, I31."
std::string Differences(const BankDump& bank, const std::vector<int>& differ)
{
    std::string text = "The TX81Z did not store " + std::to_string(differ.size()) + " of the " +
                       std::to_string(bank.stored) + (Voices(bank) ? " voices: " : " performances: ");
    const int listed = std::min(static_cast<int>(differ.size()), ENTRIES_LISTED);
    for (int k = 0; k < listed; ++k)
        text += (k ? ", " : "") + EntryName(bank, differ[static_cast<std::size_t>(k)]);
    if (static_cast<int>(differ.size()) > listed)
        text += " and " + std::to_string(differ.size() - static_cast<std::size_t>(listed)) + " more";
    return text + ".";
}

std::string Reason(Protection protection)
{
    switch (protection) {
    case Protection::On:
        return "Its memory protection is still on: switch it off at the TX81Z (UTILITY, SYS) and send again.";
    case Protection::Off:
        return "Its memory protection is off, so the bank most likely did not arrive whole: check the MIDI "
               "cable to the TX81Z and that nothing else sends on it, then send again.";
    case Protection::Unknown: break;
    }
    return "Most likely its memory protection is on (UTILITY, SYS), or the bank did not arrive whole: check "
           "both, then send again.";
}

void Tell(const std::string& text, UINT icon)
{
    ShowPendingProblems();
    MessageBox(GetActiveWindow(), text.c_str(), CAPTION, MB_OK | icon);
}

// The check after a send: 1 when the instrument kept the bank. askToUnprotect
// allows the question about memory protection once.
int Verify(const BankDump& bank, bool askToUnprotect)
{
    const Check check = Compare(bank);
    if (!check.received) {
        ReceiveProblem("Cannot receive the bank back to check it");
        return 2;
    }
    if (check.differ.empty()) {
        // A bank kept whole needs no answer: the main window's status says so
        // when it can be seen; an editor in front of it (where Send Bank is
        // chosen) hides it, and a box says it there.
        SetStatusLine(Stored(bank).c_str());
        if (!StatusSeen())
            Tell(Stored(bank), MB_ICONINFORMATION);
        return 1;
    }
    const Protection protection = ReadProtection();
    if (protection == Protection::On && askToUnprotect) {
        ShowPendingProblems();
        if (MessageBox(GetActiveWindow(), PROTECTED_QUESTION, CAPTION, MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
            return 2;
        MidiParam(P_MEMORY_PROTECT, GROUP_SYSBD).SendParam(0);
        if (Send(bank) != 0) {
            SendProblem("Cannot send bank file");
            return 2;
        }
        return Verify(bank, false);
    }
    const std::string differences = Differences(bank, check.differ);
    SetStatusLine(differences.c_str());
    Tell(differences + "\n" + Reason(protection), MB_ICONEXCLAMATION);
    return 2;
}

} // namespace

bool VerifyBankSends()
{
    return GetProfileInt("Wexo", VERIFY_SEND_KEY, 1) != 0;
}

int SendBank(const BankDump& bank)
{
    if (!AskSendBank(bank.kind))
        return 2;
    if (Send(bank) != 0) {
        SendProblem("Cannot send bank file");
        return 2;
    }
    return VerifyBankSends() ? Verify(bank, true) : 1;
}
