// The bank-file operations the voice, performance and effect librarians share: opening, saving and closing a bank with its comments.
#include "bank_library.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "msgbox.h"
#include "opendlg.h"
#include "openfile.h"
#include "problem.h"
#include "savasdlg.h"
#include "bank_file.h"
#include "choose_bank.h"
#include "tx81zcmt.h"
#include "tx81zmid.h"
#include "wcl.h"

namespace {

void CopyName(char* target, const char* name)
{
    std::snprintf(target, BANK_PATH_SIZE, "%s", name);
}

// The name as an absolute path, so that the bank's file stays the one opened
// or saved whatever directory a file dialog walks to later; false when it
// does not fit.
bool AbsoluteName(const char* name, char* absolute)
{
    char native[BANK_PATH_SIZE];
    NativePath(name, native, sizeof native);
    if (native[0] == '/') {
        CopyName(absolute, native);
        return true;
    }
    char directory[BANK_PATH_SIZE];
    if (!::getcwd(directory, sizeof directory))
        return false;
    return std::snprintf(absolute, BANK_PATH_SIZE, "%s/%s", directory, native) < BANK_PATH_SIZE;
}

BankFileState& StateOf(const BankLibrary& library)
{
    static BankFileState none;   // a library that keeps no state of its own
    return library.state ? *library.state : none;
}

// The bank was written to the file name (absolute): it is the bank's file now.
void Saved(const BankLibrary& library, const char* absolute)
{
    if (absolute != library.fileName)
        CopyName(library.fileName, absolute);
    if (Comment32* cmt = *library.comments)
        cmt->SetFileName(absolute, library.size);
    StateOf(library) = BankFileState{};
}

// Writes the bank with its comments to the file; false, with the message,
// when it could not be written.
bool WriteBank(const BankLibrary& library, const char* name, const char* absolute)
{
    if (!*name || StoreBank(library, absolute, *library.comments) != 0) {
        ShowNamed("Cannot write to bank file ", name);
        return false;
    }
    Saved(library, absolute);
    return true;
}

// A bank that travels in a bulk dump opens from a .syx file of it and saves
// as one: the file dialogs list those files beside the bank's own.
const char* SysExFilesOf(const BankLibrary& library)
{
    return library.kind == RecordKind::EffectBank ? "" : "*.syx";
}

// What a bank without file is called in the question before it is dropped.
constexpr char UNTITLED[] = "Untitled";

const char* ShownName(const char* path)
{
    if (!*path)
        return UNTITLED;
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

// What a librarian's bank holds, in words for its questions and messages.
struct EntryWords {
    RecordKind kind;
    const char* entries;   // "voices": "NAME holds 4 banks of voices."
};
constexpr EntryWords ENTRY_WORDS[] = {
    {RecordKind::VoiceBank, "voices"},
    {RecordKind::PerformanceBank, "performances"},
    {RecordKind::EffectBank, "effects"},
};

const char* EntriesOf(const BankLibrary& library)
{
    for (const EntryWords& words : ENTRY_WORDS)
        if (words.kind == library.kind)
            return words.entries;
    return "entries";
}

// "Cannot read bank file NAME" and, on a line of its own, why.
void ShowRefusal(const char* name, const std::string& why)
{
    std::string message = std::string("Cannot read bank file ") + name;
    if (!why.empty())
        message += "\n" + why;
    Problem(message.c_str());
}

// Said once when a bank opens whose dump does not add up; the next save writes a right one.
void WarnOfChecksum(const BankLibrary& library, HWND hDlg)
{
    const std::string text = std::string("The bank's checksum is wrong: the file may be damaged. Its ")
        + EntriesOf(library) + " are shown as they are.";
    MessageBox(hDlg, text.c_str(), "Open Bank", MB_OK | MB_ICONEXCLAMATION);
}

// Which of the banks the file offers opens: the first of one, the one the
// musician picks of several; -1 when that question is cancelled.
int BankToOpen(const BankLibrary& library, HWND hDlg, const BankFileOffer& offer)
{
    if (offer.banks.size() < 2)
        return 0;
    std::vector<std::string> lines;
    for (const OfferedBank& bank : offer.banks)
        lines.push_back(ChoiceLine(static_cast<int>(lines.size()) + 1, bank.firstName, bank.lastName));
    return ChooseBank(hDlg, ShownName(OpenName), EntriesOf(library), lines);
}

}  // namespace

void AllocComment(const BankLibrary& library)
{
    delete *library.comments;
    *library.comments = new Comment32();
}

void AllocComment(const BankLibrary& library, const char* fname)
{
    delete *library.comments;
    *library.comments = new Comment32(fname, library.size);
    if ((*library.comments)->Status() < 0) {
        delete *library.comments;
        *library.comments = nullptr;
    }
}

void ShowNamed(const char* text, const char* name)
{
    char message[BANK_PATH_SIZE + 64];
    std::snprintf(message, sizeof message, "%s%s", text, name);
    Problem(message);
}

bool ConfirmNewBank(const BankLibrary& library)
{
    return MessageBox(GetFocus(), "Are You Sure?", library.clearCaption, MB_OKCANCEL | MB_ICONSTOP) == IDOK;
}

int OpenBankFile(const BankLibrary& library, HWND hDlg)
{
    if (!MaySetBankAside(library, hDlg))
        return 2;
    std::snprintf(DefSpec, FILE_SPEC_SIZE, "%s", library.pattern);
    std::snprintf(DefMoreSpec, FILE_SPEC_SIZE, "%s", SysExFilesOf(library));
    std::snprintf(DefExt, FILE_EXT_SIZE, "%s", library.extension);
    char openBefore[sizeof OpenName];
    std::memcpy(openBefore, OpenName, sizeof OpenName);
    ModalDialog open("OpenDlg", OPENDLG, hDlg);
    if (open.AskValue() != 1)
        return 2;
    // A file that holds no bank of this kind, or whose question which bank
    // opens is cancelled, leaves the bank as it was, and the editor's title
    // keeps naming the bank it shows.
    char absolute[BANK_PATH_SIZE];
    BankFileOffer offer;
    if (AbsoluteName(OpenName, absolute))
        offer = OfferBanks(library, absolute);
    else
        offer.extras.why = "Its name is too long.";
    if (offer.result != BankFileRead::Read) {
        ShowRefusal(OpenName, offer.extras.why);
        std::memcpy(OpenName, openBefore, sizeof OpenName);
        return -1;
    }
    const int which = BankToOpen(library, hDlg, offer);
    BankFileExtras extras;
    if (which < 0 || !TakeOfferedBank(library, offer, static_cast<std::size_t>(which), &extras)) {
        std::memcpy(OpenName, openBefore, sizeof OpenName);
        return 2;
    }
    CopyName(library.fileName, absolute);
    delete *library.comments;
    *library.comments = extras.hasComments ? new Comment32(extras.comments) : new Comment32();
    (*library.comments)->SetFileName(absolute, library.size);
    StateOf(library) = BankFileState{.changed = false, .keepFileAsIs = extras.keepFileAsIs};
    if (extras.checksumWrong)
        WarnOfChecksum(library, hDlg);
    return RunBankList(library, hDlg);
}

bool SaveBankAs(const BankLibrary& library, HWND hDlg)
{
    std::snprintf(SaDefSpec, FILE_SPEC_SIZE, "%s", library.pattern);
    std::snprintf(SaDefMoreSpec, FILE_SPEC_SIZE, "%s", SysExFilesOf(library));
    std::snprintf(SaDefExt, FILE_EXT_SIZE, "%s", library.extension);
    ModalDialog saveAs("SaveAs_Dlg", SAVEASDLG, hDlg);
    if (saveAs.AskValue() != 1)
        return false;
    char absolute[BANK_PATH_SIZE];
    if (!AbsoluteName(SaSaveName, absolute)) {
        ShowNamed("Cannot write to bank file ", SaSaveName);
        return false;
    }
    return WriteBank(library, SaSaveName, absolute);
}

bool SaveBank(const BankLibrary& library, HWND hDlg)
{
    if (!*library.fileName || StateOf(library).keepFileAsIs)
        return SaveBankAs(library, hDlg);
    return WriteBank(library, library.fileName, library.fileName);
}

void CloseBank(const BankLibrary& library)
{
    if (StateOf(library).keepFileAsIs) {
        if (!SaveBankAs(library, GetActiveWindow()))
            return;
    } else if (!WriteBank(library, library.fileName, library.fileName)) {
        return;
    }
    delete *library.comments;
    *library.comments = nullptr;
}

const char* BankFileName(const BankLibrary& library)
{
    return *library.fileName ? ShownName(library.fileName) : "";
}

void BankChanged(const BankLibrary& library) { StateOf(library).changed = true; }

void BankReplaced(const BankLibrary& library)
{
    library.fileName[0] = '\0';
    AllocComment(library);
    StateOf(library) = BankFileState{};
}

bool MaySetBankAside(const BankLibrary& library, HWND hDlg)
{
    if (!StateOf(library).changed)
        return true;
    char question[BANK_PATH_SIZE + 40];
    std::snprintf(question, sizeof question, "Save changes to the %s bank %s?", library.kindName,
                  ShownName(library.fileName));
    switch (MessageBox(hDlg, question, "Wexo", MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES: return SaveBank(library, hDlg);
    case IDNO: return true;
    default: return false;
    }
}
