// The bank-file operations the voice, performance and effect librarians share: opening, saving and closing a bank with its comments.
#include "bank_library.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <vector>

#include "msgbox.h"
#include "opendlg.h"
#include "openfile.h"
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

constexpr unsigned char SYSEX = 0xF0, YAMAHA = 0x43, END_OF_EXCLUSIVE = 0xF7;
constexpr int FRAME_HEAD = 6;    // F0 43 0n ff hh ll
constexpr int FRAME_TAIL = 2;    // checksum, F7
constexpr int FRAME_NAME = 10;

int NameSize(const BankFrame& frame) { return frame.name ? FRAME_NAME : 0; }
int FramedSize(const BankLibrary& library)
{
    return library.frame ? FRAME_HEAD + NameSize(*library.frame) + library.size + FRAME_TAIL : 0;
}

// Whether the bytes start with the head of the library's bulk dump, on any device number.
bool StartsWithFrame(const BankLibrary& library, const unsigned char* bytes, long got)
{
    const BankFrame* frame = library.frame;
    if (!frame || got < FRAME_HEAD + NameSize(*frame))
        return false;
    const int count = NameSize(*frame) + library.size;
    return bytes[0] == SYSEX && bytes[1] == YAMAHA && (bytes[2] & 0xF0) == 0
        && bytes[3] == static_cast<unsigned char>(frame->format) && bytes[4] == ((count >> 7) & 0x7F)
        && bytes[5] == (count & 0x7F)
        && (!frame->name || std::memcmp(bytes + FRAME_HEAD, frame->name, FRAME_NAME) == 0);
}

// Takes the bank out of a whole bulk dump (what follows it in the file, such
// as further messages, is not looked at); false when the dump is cut short,
// its checksum is wrong or it does not end in F7.
bool TakeFramedBank(const BankLibrary& library, const char* bytes, long got)
{
    const int framed = FramedSize(library);
    const int covered = NameSize(*library.frame) + library.size;   // the checksum covers name and bank
    if (got < framed || static_cast<unsigned char>(bytes[framed - 1]) != END_OF_EXCLUSIVE
        || bytes[framed - 2] != midi->CheckSum(bytes + FRAME_HEAD, static_cast<unsigned>(covered)))
        return false;
    std::memcpy(library.bank, bytes + FRAME_HEAD + NameSize(*library.frame), static_cast<std::size_t>(library.size));
    return true;
}

enum class BankRead { Failed, BankFile, BulkDump };

// Reads the bank from the named file: its first `size` bytes, or the bank
// inside the library's bulk dump. Failed leaves the bank as it was.
BankRead ReadBankBytes(const BankLibrary& library, const char* name)
{
    OFSTRUCT of;
    const HFILE handle = OpenFile(name, &of, OF_READ);
    if (handle == HFILE_ERROR)
        return BankRead::Failed;
    const long room = std::max(library.size, FramedSize(library));
    std::vector<char> bytes(static_cast<std::size_t>(room));
    const long got = ReadAll(handle, bytes.data(), room);
    ::close(handle);
    if (StartsWithFrame(library, reinterpret_cast<const unsigned char*>(bytes.data()), got))
        return TakeFramedBank(library, bytes.data(), got) ? BankRead::BulkDump : BankRead::Failed;
    if (got < library.size)
        return BankRead::Failed;
    std::memcpy(library.bank, bytes.data(), static_cast<std::size_t>(library.size));
    return BankRead::BankFile;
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
    const BankRead read = midi ? ReadBankBytes(library, OpenName) : BankRead::Failed;
    if (read == BankRead::Failed) {
        ShowNamed("Cannot read bank file ", OpenName);
        std::memcpy(OpenName, openBefore, sizeof OpenName);
        return -1;
    }
    if (read == BankRead::BulkDump) {
        library.fileName[0] = '\0';
        AllocComment(library);
    } else {
        CopyName(library.fileName, OpenName);
        AllocComment(library, library.fileName);
    }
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
