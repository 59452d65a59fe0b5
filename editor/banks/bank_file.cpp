// Bank files on disk: reading the bank, its frame and its comment record from a file, and writing them whole.
#include "bank_file.h"

#include <cctype>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "bank_library.h"
#include "file_replace.h"
#include "openfile.h"
#include "problem.h"
#include "tx81zmid.h"

namespace {

constexpr unsigned char SYSEX = 0xF0, YAMAHA = 0x43, END_OF_EXCLUSIVE = 0xF7;
constexpr int FRAME_HEAD = 6;   // F0 43 0n ff hh ll
constexpr int FRAME_TAIL = 2;   // checksum, F7
constexpr int FRAME_NAME = 10;
constexpr char COMMENT_TAG[] = "CMT_FORM";   // the first 8 bytes of a comment record
constexpr int COMMENT_TAG_LENGTH = 8;
constexpr char COMMENT_FILE_SUFFIX[] = ".cmt";   // NAME.syx.cmt holds the comments of NAME.syx

using Bytes = std::vector<char>;

// A bank file's bytes: its first ones, and how long the whole file is.
struct FileBytes {
    Bytes bytes;
    long length = 0;
};

bool ReadFileStart(const char* name, long wanted, FileBytes& file)
{
    OFSTRUCT of;
    const HFILE handle = OpenFile(name, &of, OF_READ);
    if (handle == HFILE_ERROR)
        return false;
    file.length = ::lseek(handle, 0, SEEK_END);
    ::lseek(handle, 0, SEEK_SET);
    file.bytes.resize(static_cast<std::size_t>(wanted));
    file.bytes.resize(static_cast<std::size_t>(ReadAll(handle, file.bytes.data(), wanted)));
    ::close(handle);
    return file.length >= 0;
}

int NameSize(const BankFrame& frame) { return frame.name ? FRAME_NAME : 0; }
bool FrameInBank(const BankLibrary& library) { return library.frame && library.frame->inBank; }
// The bytes the dump's count and checksum cover.
int CoveredSize(const BankLibrary& library)
{
    return FrameInBank(library) ? library.size - FRAME_HEAD - FRAME_TAIL : NameSize(*library.frame) + library.size;
}
// The bank as a whole bulk dump.
int DumpSize(const BankLibrary& library)
{
    return FrameInBank(library) ? library.size : FRAME_HEAD + NameSize(*library.frame) + library.size + FRAME_TAIL;
}

unsigned char At(const Bytes& bytes, int k) { return static_cast<unsigned char>(bytes[static_cast<std::size_t>(k)]); }

// Whether the bytes start with the head of the library's bulk dump, on any device number.
bool StartsWithDump(const BankLibrary& library, const Bytes& bytes)
{
    const BankFrame& frame = *library.frame;
    const int count = CoveredSize(library);
    if (static_cast<int>(bytes.size()) < FRAME_HEAD + NameSize(frame))
        return false;
    return At(bytes, 0) == SYSEX && At(bytes, 1) == YAMAHA && (At(bytes, 2) & 0xF0) == 0
        && At(bytes, 3) == static_cast<unsigned char>(frame.format) && At(bytes, 4) == ((count >> 7) & 0x7F)
        && At(bytes, 5) == (count & 0x7F)
        && (!frame.name || std::memcmp(bytes.data() + FRAME_HEAD, frame.name, FRAME_NAME) == 0);
}

char DumpChecksum(const char* covered, int length)
{
    return midi ? midi->CheckSum(covered, static_cast<unsigned>(length)) : 0;
}

bool IsWholeDump(const BankLibrary& library, const Bytes& bytes)
{
    const int dump = DumpSize(library);
    return static_cast<int>(bytes.size()) >= dump && At(bytes, dump - 1) == END_OF_EXCLUSIVE
        && bytes[static_cast<std::size_t>(dump - 2)] == DumpChecksum(bytes.data() + FRAME_HEAD, CoveredSize(library));
}

// Where the bank's bytes begin in the file, and where they end; -1 for a
// file refused, -2 for one too short.
struct Layout {
    int bank = 0;   // first byte of the bank
    int end = 0;    // first byte after the bank (and its frame)
    bool dump = false;
};

Layout LayoutOf(const BankLibrary& library, const Bytes& bytes)
{
    const int got = static_cast<int>(bytes.size());
    if (FrameInBank(library)) {
        // A voice bank's own frame: zero or stale frames open, another format does not.
        if (got < library.size)
            return {-2, 0, false};
        if (At(bytes, 0) == SYSEX && !StartsWithDump(library, bytes))
            return {-1, 0, false};
        return {0, library.size, false};
    }
    if (library.frame && StartsWithDump(library, bytes)) {
        if (!IsWholeDump(library, bytes))
            return {-1, 0, false};
        return {FRAME_HEAD + NameSize(*library.frame), DumpSize(library), true};
    }
    if (got < library.size)
        return {-2, 0, false};
    return {0, library.size, false};
}

bool IsTagged(const char* record) { return std::memcmp(record, COMMENT_TAG, COMMENT_TAG_LENGTH) == 0; }

// The comment record that follows the bank at `end`, when the rest of the
// file is one; anything else after the bank makes the file one to keep as it is.
void TakeTail(const FileBytes& file, int end, BankFileExtras& extras)
{
    const long tail = file.length - end;
    if (tail == 0)
        return;
    const char* record = file.bytes.data() + end;
    const long present = static_cast<long>(file.bytes.size()) - end;
    if (tail <= static_cast<long>(sizeof(COMMENT32)) && present >= COMMENT_TAG_LENGTH && IsTagged(record)) {
        extras.hasComments = true;
        extras.comments = COMMENT32{};
        if (tail == static_cast<long>(sizeof(COMMENT32)))   // a record cut short gives empty comments
            std::memcpy(&extras.comments, record, sizeof(COMMENT32));
        return;
    }
    extras.keepFileAsIs = true;
}

std::string CommentFileOf(const char* name)
{
    char path[1024];
    NativePath(name, path, sizeof path);
    return std::string(path) + COMMENT_FILE_SUFFIX;
}

// The record of NAME.syx.cmt, when there is one marked as such.
bool ReadCommentFile(const char* name, COMMENT32& record)
{
    FileBytes file;
    if (!ReadFileStart(CommentFileOf(name).c_str(), sizeof record, file)
        || file.bytes.size() != sizeof record || !IsTagged(file.bytes.data()))
        return false;
    std::memcpy(&record, file.bytes.data(), sizeof record);
    return true;
}

// The comment record a bank file of this kind already holds after its bank.
bool ReadOwnComments(const BankLibrary& library, const char* name, COMMENT32& record)
{
    FileBytes file;
    if (!ReadFileStart(name, library.size + static_cast<long>(sizeof record), file))
        return false;
    const Layout layout = LayoutOf(library, file.bytes);
    if (layout.bank < 0 || layout.dump)
        return false;
    BankFileExtras extras;
    TakeTail(file, layout.end, extras);
    if (!extras.hasComments)
        return false;
    record = extras.comments;
    return true;
}

char DeviceNumber()
{
    const char device = midi ? midi->AskChanel() : 0;
    return device < 0 ? 0 : static_cast<char>(device & 0x0F);
}

// The bank as the file holds it.
Bytes FileFormOf(const BankLibrary& library, const char* name)
{
    const char* bank = library.bank;
    if (FrameInBank(library)) {
        Bytes bytes(bank, bank + library.size);
        const int count = CoveredSize(library);
        bytes[0] = static_cast<char>(SYSEX);
        bytes[1] = static_cast<char>(YAMAHA);
        bytes[2] = DeviceNumber();
        bytes[3] = library.frame->format;
        bytes[4] = static_cast<char>((count >> 7) & 0x7F);
        bytes[5] = static_cast<char>(count & 0x7F);
        bytes[static_cast<std::size_t>(library.size - 2)] = DumpChecksum(bank + FRAME_HEAD, count);
        bytes[static_cast<std::size_t>(library.size - 1)] = static_cast<char>(END_OF_EXCLUSIVE);
        return bytes;
    }
    if (!library.frame || !IsSysExFileName(name))
        return Bytes(bank, bank + library.size);
    const int count = CoveredSize(library);
    Bytes bytes = {static_cast<char>(SYSEX), static_cast<char>(YAMAHA), DeviceNumber(), library.frame->format,
                   static_cast<char>((count >> 7) & 0x7F), static_cast<char>(count & 0x7F)};
    if (library.frame->name)
        bytes.insert(bytes.end(), library.frame->name, library.frame->name + FRAME_NAME);
    bytes.insert(bytes.end(), bank, bank + library.size);
    bytes.push_back(DumpChecksum(bytes.data() + FRAME_HEAD, count));
    bytes.push_back(static_cast<char>(END_OF_EXCLUSIVE));
    return bytes;
}

int WriteCommentFile(const char* name, Comment32& comments)
{
    const std::string path = CommentFileOf(name);
    FileReplacement file(path.c_str());
    const COMMENT32& record = comments.Record();
    if (!file.Ready() || !file.Write(reinterpret_cast<const char*>(&record), sizeof record) || file.Commit() != 0) {
        Problem("Cannot save comments (cannot open file for writing)");
        return -1;
    }
    return 0;
}

}  // namespace

bool IsSysExFileName(const char* name)
{
    const std::size_t length = name ? std::strlen(name) : 0;
    if (length < 4)
        return false;
    const char* extension = name + length - 4;
    return extension[0] == '.' && std::tolower(static_cast<unsigned char>(extension[1])) == 's'
        && std::tolower(static_cast<unsigned char>(extension[2])) == 'y'
        && std::tolower(static_cast<unsigned char>(extension[3])) == 'x';
}

BankFileRead LoadBank(const BankLibrary& library, const char* name, BankFileExtras* extras)
{
    FileBytes file;
    const long wanted = (library.frame ? DumpSize(library) : library.size) + static_cast<long>(sizeof(COMMENT32));
    if (!ReadFileStart(name, wanted, file))
        return BankFileRead::Failed;
    const Layout layout = LayoutOf(library, file.bytes);
    if (layout.bank == -1)
        return BankFileRead::Refused;
    if (layout.bank < 0)
        return BankFileRead::Failed;
    std::memcpy(library.bank, file.bytes.data() + layout.bank, static_cast<std::size_t>(library.size));
    BankFileExtras found;
    TakeTail(file, layout.end, found);
    if (layout.dump && !IsSysExFileName(name))
        found.keepFileAsIs = true;   // another program's dump: saved as a bank file of ours only under a new name
    if (IsSysExFileName(name) && ReadCommentFile(name, found.comments))
        found.hasComments = true;
    if (extras)
        *extras = found;
    return BankFileRead::Read;
}

int StoreBank(const BankLibrary& library, const char* name, Comment32* comments)
{
    if (!name || !*name)
        return -1;
    const bool beside = IsSysExFileName(name);
    COMMENT32 kept{};
    const bool keep = !comments && !beside && ReadOwnComments(library, name, kept);
    FileReplacement file(name);
    if (!file.Ready())
        return -1;
    const Bytes bank = FileFormOf(library, name);
    file.Write(bank.data(), static_cast<long>(bank.size()));
    if (comments && !beside) {
        const COMMENT32& record = comments->Record();
        file.Write(reinterpret_cast<const char*>(&record), sizeof record);
    } else if (keep) {
        file.Write(reinterpret_cast<const char*>(&kept), sizeof kept);
    }
    if (file.Commit() != 0)
        return -1;
    if (comments && beside)
        WriteCommentFile(name, *comments);
    return 0;
}
