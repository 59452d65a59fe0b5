// The bank-file operations the voice, performance and effect librarians share: opening, saving and closing a bank with its comments.
#include "bank_library.h"

#include <cstdio>
#include <cstring>

#include "msgbox.h"
#include "opendlg.h"
#include "problem.h"
#include "savasdlg.h"
#include "tx81zcmt.h"
#include "tx81zmid.h"
#include "wcl.h"

//
// Bank files are written whole or not at all (the transport's PatchToFile
// writes beside the old copy and renames): a write that fails half way (disk
// full, no permission) leaves the old file whole; the comment record is then
// written into the new file.
//
namespace {

// Writes the bank's bytes to the file name; 0, or -1 with the old file
// untouched. An empty name fails.
int WriteBankData(const BankLibrary& library, const char* name)
{
    if (!midi || !*name)
        return -1;
    return midi->PatchToFile(name, library.bank, library.size);
}

void SaveCommentsTo(const BankLibrary& library, const char* name)
{
    Comment32* cmt = *library.comments;
    if (!cmt)
        return;
    cmt->SetFileName(name, library.size);
    cmt->SaveComment();
}

void CopyName(char* target, const char* name)
{
    std::snprintf(target, FILE_NAME_SIZE, "%s", name);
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
    char message[200];
    std::snprintf(message, sizeof message, "%s%s", text, name);
    Problem(message);
}

bool ConfirmNewBank(const BankLibrary& library)
{
    return MessageBox(GetFocus(), "Are You Sure?", library.clearCaption, MB_OKCANCEL | MB_ICONSTOP) == IDOK;
}

int OpenBankFile(const BankLibrary& library, HWND hDlg)
{
    std::snprintf(DefSpec, FILE_SPEC_SIZE, "%s", library.pattern);
    std::snprintf(DefExt, FILE_EXT_SIZE, "%s", library.extension);
    char openBefore[sizeof OpenName];
    std::memcpy(openBefore, OpenName, sizeof OpenName);
    ModalDialog open("OpenDlg", OPENDLG, hDlg);
    if (open.AskValue() != 1)
        return 2;
    // A file that cannot be read, or is shorter than the bank, leaves the
    // bank as it was, and the editor's title keeps naming the bank it shows.
    if (!midi || midi->PatchFromFile(OpenName, library.bank, library.size) != 0) {
        ShowNamed("Cannot read bank file ", OpenName);
        std::memcpy(OpenName, openBefore, sizeof OpenName);
        return -1;
    }
    CopyName(library.fileName, OpenName);
    AllocComment(library, library.fileName);
    return RunBankList(library, hDlg);
}

void SaveBankAs(const BankLibrary& library, HWND hDlg)
{
    std::snprintf(SaDefSpec, FILE_SPEC_SIZE, "%s", library.pattern);
    std::snprintf(SaDefExt, FILE_EXT_SIZE, "%s", library.extension);
    ModalDialog saveAs("SaveAs_Dlg", SAVEASDLG, hDlg);
    if (saveAs.AskValue() != 1)
        return;
    if (WriteBankData(library, SaSaveName) != 0) {
        ShowNamed("Cannot write to bank file ", SaSaveName);
        return;
    }
    SaveCommentsTo(library, SaSaveName);
    CopyName(library.fileName, SaSaveName);
}

void SaveBank(const BankLibrary& library, HWND hDlg)
{
    if (!*library.fileName) {
        SaveBankAs(library, hDlg);
        return;
    }
    if (WriteBankData(library, library.fileName) != 0) {
        ShowNamed("Cannot write to bank file ", library.fileName);
        return;
    }
    SaveCommentsTo(library, library.fileName);
}

void CloseBank(const BankLibrary& library)
{
    if (WriteBankData(library, library.fileName) != 0) {
        ShowNamed("Cannot write to bank file ", library.fileName);
        return;
    }
    SaveCommentsTo(library, library.fileName);
    delete *library.comments;
    *library.comments = nullptr;
}
