// Bank files on disk: the banks a file offers a librarian, read and written through the one reader and writer of every file kind.
#include "bank_file.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "bank_library.h"
#include "file_replace.h"
#include "file_writer.h"
#include "openfile.h"
#include "problem.h"
#include "tx81zmid.h"

namespace {

constexpr std::size_t FRAME_HEAD = DUMP_HEAD_SIZE;   // F0 43 0n 04 20 00 before a voice bank's bytes
constexpr char COMMENT_FILE_SUFFIX[] = ".cmt";     // NAME.syx.cmt holds the comments of NAME.syx
constexpr char VOICE_BANK_EXTENSION[] = ".VCE";

using Bytes = std::vector<std::uint8_t>;
static_assert(sizeof(COMMENT32) == COMMENT_RECORD_SIZE);

std::string Native(const char* name)
{
    char path[BANK_PATH_SIZE];
    NativePath(name, path, sizeof path);
    return path;
}

bool EndsWithNoCase(const char* name, const char* end)
{
    const std::size_t length = std::strlen(name), endLength = std::strlen(end);
    if (length < endLength)
        return false;
    for (std::size_t k = 0; k < endLength; ++k)
        if (std::toupper(static_cast<unsigned char>(name[length - endLength + k])) != std::toupper(static_cast<unsigned char>(end[k])))
            return false;
    return true;
}

std::size_t LibrarySize(const BankLibrary& library) { return static_cast<std::size_t>(library.size); }

// The voice bank's bytes in memory begin and end with its dump's frame.
bool FrameInBank(const BankLibrary& library) { return library.kind == RecordKind::VoiceBank; }

// The bank's own bytes, without the frame a voice bank keeps around them.
std::span<const std::uint8_t> DataOf(const BankLibrary& library)
{
    const auto* bank = reinterpret_cast<const std::uint8_t*>(library.bank);
    if (FrameInBank(library))
        return {bank + FRAME_HEAD, LibrarySize(library) - FRAME_HEAD - DUMP_TAIL_SIZE};
    return {bank, LibrarySize(library)};
}

std::string WithoutTrailingBlanks(std::string name)
{
    name.erase(name.find_last_not_of(' ') + 1);
    return name;
}

// A found bank in the library's form: a voice bank with the frame it came in
// (a bank file's first bytes, or its dump's whole message), a bare one with a
// zero frame; the other banks as their bytes.
std::vector<char> LibraryFormOf(const BankLibrary& library, const FoundRecord& found, const FileRead& read)
{
    const std::size_t size = LibrarySize(library);
    std::vector<char> bank(size, 0);
    if (!FrameInBank(library)) {
        std::copy_n(found.data.begin(), std::min(size, found.data.size()), bank.begin());
        return bank;
    }
    if ((read.contents.ownBankFile || found.framed) && found.offset + size <= read.bytes.size()) {
        std::copy_n(read.bytes.begin() + static_cast<std::ptrdiff_t>(found.offset), size, bank.begin());
        return bank;
    }
    std::copy_n(found.data.begin(), std::min(size - FRAME_HEAD, found.data.size()), bank.begin() + FRAME_HEAD);
    return bank;
}

OfferedBank Offered(const BankLibrary& library, const FoundRecord& found, const FileRead& read)
{
    OfferedBank offered;
    offered.bytes = LibraryFormOf(library, found, read);
    // A bank file of ours may carry the stale frame of the bank it was once
    // read from; only a dump from a file of messages has a checksum to trust.
    offered.checksumWrong = found.framed && !found.checksumRight && !read.contents.ownBankFile;
    offered.firstName = WithoutTrailingBlanks(BankEntryName(library.kind, found.data, 0));
    offered.lastName = WithoutTrailingBlanks(BankEntryName(library.kind, found.data, BANK_ENTRIES - 1));
    return offered;
}

// A file of messages is kept as it is when it holds more than the one bank,
// or is a dump under a name other programs would not read as one.
bool KeepsMoreThanTheBank(const FileContents& contents, std::size_t banks, const char* name)
{
    if (contents.ownBankFile)
        return contents.moreAfterBank;
    return banks > 1 || contents.messages.size() > 1 || !IsSysExFileName(name);
}

// The performance librarian reads a voice bank file of ours (or any .VCE
// file that is no dump) as its first bytes, and a voice bank file is never
// overwritten with performances.
bool IsVoiceBankFileForPerformances(const BankLibrary& library, const char* name, const FileRead& read)
{
    if (library.kind != RecordKind::PerformanceBank || !EndsWithNoCase(name, VOICE_BANK_EXTENSION)
        || read.bytes.size() < LibrarySize(library))
        return false;
    return read.contents.ownBankFile || read.bytes[0] != SYSEX_START;
}

BankFileOffer OfferFirstBytes(const BankLibrary& library, const FileRead& read)
{
    BankFileOffer offer;
    OfferedBank bank;
    bank.bytes.assign(read.bytes.begin(), read.bytes.begin() + library.size);
    const std::span<const std::uint8_t> data(read.bytes.data(), LibrarySize(library));
    bank.firstName = WithoutTrailingBlanks(BankEntryName(library.kind, data, 0));
    bank.lastName = WithoutTrailingBlanks(BankEntryName(library.kind, data, BANK_ENTRIES - 1));
    offer.banks.push_back(std::move(bank));
    // A comment record right after those bytes is theirs (a performance bank
    // saved under that name); anything else makes the file one to keep.
    const std::span<const std::uint8_t> tail = std::span(read.bytes).subspan(LibrarySize(library));
    const bool comments = tail.size() == COMMENT_RECORD_SIZE
        && std::equal(COMMENT_RECORD_TAG.begin(), COMMENT_RECORD_TAG.end(), tail.begin(),
                      [](char tag, std::uint8_t byte) { return static_cast<std::uint8_t>(tag) == byte; });
    if (comments) {
        offer.extras.hasComments = true;
        std::memcpy(&offer.extras.comments, tail.data(), sizeof offer.extras.comments);
    }
    offer.extras.keepFileAsIs = !tail.empty() && !comments;
    offer.result = BankFileRead::Read;
    return offer;
}

char DeviceNumber()
{
    const char device = midi ? midi->AskChanel() : 0;
    return device < 0 ? 0 : static_cast<char>(device & 0x0F);
}

// The comment record the file already holds after a bank of this kind, when it is a bank file of ours.
bool ExistingComments(const BankLibrary& library, const std::string& path, COMMENT32& record)
{
    const FileRead read = ReadFileContents(path);
    const FileContents& contents = read.contents;
    if (!read.ok || !contents.ownBankFile || contents.moreAfterBank || contents.records.size() != 1)
        return false;
    const FoundRecord& bank = contents.records.front();
    if (bank.kind != library.kind || !bank.hasComments)
        return false;
    std::memcpy(&record, bank.comments.data(), sizeof record);
    return true;
}

// The file's bytes for the bank, and the comment record inside it when one is given.
Bytes FileBytesOf(const BankLibrary& library, const char* name, const COMMENT32* comments)
{
    const auto* record = reinterpret_cast<const std::uint8_t*>(comments);
    if (library.kind == RecordKind::PerformanceBank && IsSysExFileName(name))
        return DumpFileOf(library.kind, DataOf(library), {}, DeviceNumber());
    return OwnBankFileOf(library.kind, DataOf(library), DeviceNumber(), record);
}

std::string CommentFileOf(const char* name) { return Native(name) + COMMENT_FILE_SUFFIX; }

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

bool IsSysExFileName(const char* name) { return name && EndsWithNoCase(name, ".syx"); }

BankFileOffer OfferBanks(const BankLibrary& library, const char* name)
{
    BankFileOffer offer;
    const FileRead read = ReadFileContents(Native(name));
    if (!read.ok) {
        offer.extras.why = read.reason;
        return offer;
    }
    if (IsVoiceBankFileForPerformances(library, name, read))
        return OfferFirstBytes(library, read);
    const std::vector<const FoundRecord*> found = RecordsOf(read.contents, library.kind);
    if (found.empty()) {
        offer.result = BankFileRead::Refused;
        offer.extras.why = WhyNoRecordOf(read.contents, library.kind, read.bytes.size());
        return offer;
    }
    for (const FoundRecord* bank : found)
        offer.banks.push_back(Offered(library, *bank, read));
    offer.extras.keepFileAsIs = KeepsMoreThanTheBank(read.contents, found.size(), name);
    if (found.size() == 1 && found.front()->hasComments) {
        offer.extras.hasComments = true;
        std::memcpy(&offer.extras.comments, found.front()->comments.data(), sizeof offer.extras.comments);
    }
    offer.result = BankFileRead::Read;
    return offer;
}

bool TakeOfferedBank(const BankLibrary& library, const BankFileOffer& offer, std::size_t which, BankFileExtras* extras)
{
    if (offer.result != BankFileRead::Read || which >= offer.banks.size())
        return false;
    const OfferedBank& bank = offer.banks[which];
    std::memcpy(library.bank, bank.bytes.data(), LibrarySize(library));
    if (extras) {
        *extras = offer.extras;
        extras->checksumWrong = bank.checksumWrong;
    }
    return true;
}

BankFileRead LoadBank(const BankLibrary& library, const char* name, BankFileExtras* extras, std::size_t which)
{
    const BankFileOffer offer = OfferBanks(library, name);
    if (offer.result != BankFileRead::Read) {
        if (extras)
            *extras = offer.extras;
        return offer.result;
    }
    if (!TakeOfferedBank(library, offer, which, extras)) {
        if (extras) {
            *extras = BankFileExtras{};
            extras->why = "It holds no bank " + std::to_string(which + 1) + ".";
        }
        return BankFileRead::Refused;
    }
    return BankFileRead::Read;
}

int StoreBank(const BankLibrary& library, const char* name, Comment32* comments)
{
    if (!name || !*name)
        return -1;
    const bool beside = IsSysExFileName(name);
    COMMENT32 kept{};
    const COMMENT32* inside = nullptr;
    if (comments && !beside)
        inside = &comments->Record();
    else if (!comments && !beside && ExistingComments(library, Native(name), kept))
        inside = &kept;
    const Bytes bytes = FileBytesOf(library, name, inside);
    FileReplacement file(name);
    if (bytes.empty() || !file.Ready() || !file.Write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()))
        || file.Commit() != 0)
        return -1;
    if (comments && beside)
        WriteCommentFile(name, *comments);
    return 0;
}
