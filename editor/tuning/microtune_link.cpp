// The micro-tuning tables through the link: paced key changes, the tables' dumps, and the check of what the instrument kept.
#include "microtune_link.h"

#include <cstring>
#include <vector>

#include "bank_transfer.h"
#include "io401.h"
#include "link_status.h"
#include "msgbox.h"
#include "ports.h"
#include "problem.h"
#include "tx81zmid.h"
#include "user.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr char PARAMETER_CHANGE_CHANNEL = 0x10;   // F0 43 1n: a parameter change to device n
constexpr char GROUP_SETUP = 0x10;
constexpr char GROUP_OCTAVE = 0x7D;
constexpr char GROUP_FULL = 0x7E;
constexpr char P_MEMORY_PROTECT = 8;   // the system setup's parameter of memory protection
constexpr std::chrono::microseconds POLL_TIME{1};   // a status read of a real interface, about
constexpr int KEYS_LISTED = 8;         // keys a difference names before "and N more"
constexpr const char* CAPTION = "MicroTune";
constexpr char PROTECTED_QUESTION[] =
    "The TX81Z ignored the table: its memory protection is on. Switch it off and send again?";

Clock::time_point lastChange{};   // when the last key's change began

// Waits out the rest of the pace since the last change: polls of the
// interface's status, as many as the time left would take on a real port.
void Pace()
{
    const Clock::duration since = Clock::now() - lastChange;
    if (since >= MICRO_TUNE_PACE)
        return;
    const long polls = static_cast<long>((MICRO_TUNE_PACE - since) / POLL_TIME);
    for (long k = 0; k < polls && Clock::now() - lastChange < MICRO_TUNE_PACE; ++k)
        inp(static_cast<unsigned>(MPU_PORT_STAT));
}

std::span<const char> Bytes(std::span<const MicroTuneEntry> table)
{
    return {reinterpret_cast<const char*>(table.data()), table.size_bytes()};
}

std::string Failed(const char* operation, MicroTableKind kind)
{
    return std::string(operation) + (kind == MicroTableKind::Octave ? " MCRTE0" : " MCRTE1");
}

enum class Protection { On, Off, Unknown };

Protection ReadProtection()
{
    SYSBD setup{};
    if (midi->GetPatch(&setup) != 0)
        return Protection::Unknown;
    return setup.mlock != 0 ? Protection::On : Protection::Off;
}

// The keys of a table the instrument holds otherwise, by name.
std::vector<int> Differences(const MicroTableSent& sent, std::span<const MicroTuneEntry> back)
{
    std::vector<int> keys;
    for (std::size_t k = 0; k < sent.table.size(); ++k)
        if (!(sent.table[k] == back[k]))
            keys.push_back(static_cast<int>(k));
    return keys;
}

const char* KeyName(MicroTableKind kind, int key)
{
    return kind == MicroTableKind::Octave ? MICRO_OCTAVE_NAMES[key] : MICRO_KEY_NAMES[key];
}

// "The TX81Z did not take 3 of the 128 keys of the full keyboard table: C-2, D3, G8."
std::string Untaken(const MicroTableSent& sent, const std::vector<int>& keys)
{
    std::string text = "The TX81Z did not take " + std::to_string(keys.size()) + " of the " +
                       std::to_string(sent.table.size()) + " keys of " + MicroTableWords(sent.kind) + ": ";
    const int listed = std::min(static_cast<int>(keys.size()), KEYS_LISTED);
    for (int k = 0; k < listed; ++k)
        text += (k ? ", " : "") + std::string(KeyName(sent.kind, keys[static_cast<std::size_t>(k)]));
    if (static_cast<int>(keys.size()) > listed)
        text += " and " + std::to_string(keys.size() - static_cast<std::size_t>(listed)) + " more";
    return text + ".";
}

std::string Reason(Protection protection)
{
    switch (protection) {
    case Protection::On:
        return "Its memory protection is still on: switch it off at the TX81Z (UTILITY, SYS) and send again.";
    case Protection::Off:
        return "Its memory protection is off, so the table most likely did not arrive whole: check the MIDI "
               "cable to the TX81Z and that nothing else sends on it, then send again.";
    case Protection::Unknown: break;
    }
    return "Most likely its memory protection is on (UTILITY, SYS), or the table did not arrive whole: check "
           "both, then send again.";
}

std::string Kept(std::span<const MicroTableSent> sent)
{
    if (sent.size() > 1)
        return "TX81Z holds both micro-tuning tables";
    return std::string("TX81Z holds ") + MicroTableWords(sent.front().kind);
}

int Check(std::span<const MicroTableSent> sent, std::string& result, bool askToUnprotect)
{
    std::string untaken;
    for (const MicroTableSent& table : sent) {
        std::vector<MicroTuneEntry> back(table.table.size());
        if (GetMicroTable(table.kind, back, false) != 0) {
            ReceiveProblem("Cannot receive the table back to check it");
            result.clear();
            return 2;
        }
        const std::vector<int> keys = Differences(table, back);
        if (!keys.empty())
            untaken += (untaken.empty() ? "" : "\n") + Untaken(table, keys);
    }
    if (untaken.empty()) {
        result = Kept(sent);
        SetStatusLine(result.c_str());
        return 1;
    }
    const Protection protection = ReadProtection();
    if (protection == Protection::On && askToUnprotect) {
        ShowPendingProblems();
        if (MessageBox(GetActiveWindow(), PROTECTED_QUESTION, CAPTION, MB_OKCANCEL | MB_ICONQUESTION) != IDOK) {
            result = "The TX81Z kept its own table: its memory protection is on.";
            SetStatusLine(result.c_str());
            return 2;
        }
        MidiParam(P_MEMORY_PROTECT, GROUP_SYSBD).SendParam(0);
        for (const MicroTableSent& table : sent)
            if (SendMicroTable(table.kind, table.table) != 0) {
                result.clear();
                return 2;
            }
        return Check(sent, result, false);
    }
    result = untaken.substr(0, untaken.find('\n'));
    SetStatusLine(result.c_str());
    ShowPendingProblems();
    MessageBox(GetActiveWindow(), (untaken + "\n" + Reason(protection)).c_str(), CAPTION, MB_OK | MB_ICONEXCLAMATION);
    return 2;
}

} // namespace

const char* MicroTableName(MicroTableKind kind)
{
    return kind == MicroTableKind::Octave ? "LM  MCRTE0" : "LM  MCRTE1";
}

const char* MicroTableWords(MicroTableKind kind)
{
    return kind == MicroTableKind::Octave ? "the octave table" : "the full keyboard table";
}

void SendMicroTuneKey(MicroTableKind kind, int key, MicroTuneEntry entry)
{
    const char message[9] = {static_cast<char>(0xF0),
                             0x43,
                             static_cast<char>(PARAMETER_CHANGE_CHANNEL + (midi->chanel & 0x0F)),
                             GROUP_SETUP,
                             kind == MicroTableKind::Octave ? GROUP_OCTAVE : GROUP_FULL,
                             static_cast<char>(key & 0x7F),
                             static_cast<char>(entry.note & 0x7F),
                             static_cast<char>(entry.fine & 0x7F),
                             static_cast<char>(0xF7)};
    Pace();
    lastChange = Clock::now();
    if (midi->SndExcl(message, sizeof message) < 0)
        Problem("SndData Parameter");
}

int SendMicroTuneChanges(MicroTableKind kind, std::span<const MicroTuneEntry> before, std::span<const MicroTuneEntry> now)
{
    int sent = 0;
    for (std::size_t k = 0; k < now.size() && k < before.size(); ++k)
        if (!(before[k] == now[k])) {
            SendMicroTuneKey(kind, static_cast<int>(k), now[k]);
            ++sent;
        }
    return sent;
}

int SendMicroTable(MicroTableKind kind, std::span<const MicroTuneEntry> table)
{
    const std::span<const char> bytes = Bytes(table);
    if (midi->SndPatch(bytes.data(), static_cast<int>(bytes.size()), MicroTableName(kind)) < 0) {
        Problem(Failed("SndPatch", kind).c_str());
        return -1;
    }
    return 0;
}

int GetMicroTable(MicroTableKind kind, std::span<MicroTuneEntry> table, bool shown)
{
    std::vector<char> bytes(table.size_bytes());
    if (midi->GetPatch(bytes.data(), static_cast<int>(bytes.size()), MicroTableName(kind)) < 0) {
        if (shown)
            ReceiveProblem(Failed("GetPatch", kind).c_str());
        return -1;
    }
    std::memcpy(table.data(), bytes.data(), bytes.size());
    return 0;
}

bool MemoryProtectionOn()
{
    return ReadProtection() == Protection::On;
}

int CheckMicroTables(std::span<const MicroTableSent> sent, std::string& result)
{
    result.clear();
    if (sent.empty() || !VerifyBankSends())
        return 1;
    return Check(sent, result, true);
}
