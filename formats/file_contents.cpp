// Reading what a file holds: a bank file of ours with its comment record, or the TX81Z dumps among a file's System Exclusive messages.
#include "file_contents.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <optional>

namespace {

constexpr std::size_t VOICE_BANK_HEAD = DUMP_HEAD_SIZE;   // the frame's head in a .VCE file

// Bank files of ours by their extension: the bank that comes first, its size.
struct OwnBankFile {
    const char* extension;
    RecordKind kind;
    std::size_t size;
};
constexpr OwnBankFile OWN_BANK_FILES[] = {
    {".VCE", RecordKind::VoiceBank, VOICE_BANK_FILE_SIZE},
    {".PRF", RecordKind::PerformanceBank, TX81Z_PMEM_SIZE},
    {".EFF", RecordKind::EffectBank, EFFECT_BANK_SIZE},
};

// Each record kind in words, the editor that opens it and what a foreign dump is not.
struct RecordWords {
    RecordKind kind;
    const char* noun;        // "a voice bank"
    const char* editor;      // "the voice editor"
    const char* notThis;     // "TX81Z voices", as in "..., not TX81Z voices."
    const char* unit;        // "the bank", as in "It ends before the bank does"
};
constexpr RecordWords RECORD_WORDS[] = {
    {RecordKind::VoiceBank, "a voice bank", "the voice editor", "TX81Z voices", "the bank"},
    {RecordKind::PerformanceBank, "a performance bank", "the performance editor", "TX81Z performances", "the bank"},
    {RecordKind::EffectBank, "an effect bank", "the effect editor", "TX81Z effects", "the bank"},
    {RecordKind::Voice, "a single voice", "the voice editor", "a TX81Z voice", "the voice"},
    {RecordKind::Performance, "a single performance", "the performance editor", "a TX81Z performance", "the performance"},
    {RecordKind::Effect, "an effect setup", "the effect editor", "a TX81Z effect setup", "the effect setup"},
    {RecordKind::System, "a system setup", "System Setup", "a TX81Z system setup", "the system setup"},
    {RecordKind::MicroOctave, "an octave micro-tuning table", "the MicroTune editor",
     "a TX81Z octave micro-tuning table", "the table"},
    {RecordKind::MicroFull, "a full keyboard micro-tuning table", "the MicroTune editor",
     "a TX81Z full keyboard micro-tuning table", "the table"},
};

// Where a bank's entries keep their names: the slot size and the name's
// place in it (the packed voice's bytes 57..66, the packed performance's
// 66..75, an .EFF slot's 55..64 after its 55 effect bytes).
struct BankSlots {
    RecordKind kind;
    std::size_t slotSize;
    std::size_t nameOffset;
};
constexpr BankSlots BANK_SLOTS[] = {
    {RecordKind::VoiceBank, TX81Z_VOICE_SLOT_SIZE, 57},
    {RecordKind::PerformanceBank, TX81Z_PERF_SLOT_SIZE, 66},
    {RecordKind::EffectBank, EFFECT_BANK_SIZE / 32, TX81Z_EFFECT_SIZE},
};
constexpr std::size_t ENTRY_NAME_SIZE = 10;

const RecordWords& WordsOf(RecordKind kind)
{
    return *std::find_if(std::begin(RECORD_WORDS), std::end(RECORD_WORDS),
                         [kind](const RecordWords& words) { return words.kind == kind; });
}

// The record a dump of the instrument brings; nullopt for the ACED, which
// belongs to the voice next to it.
std::optional<RecordKind> RecordKindOf(DumpKind kind)
{
    switch (kind) {
    case DumpKind::Vmem: return RecordKind::VoiceBank;
    case DumpKind::Pmem: return RecordKind::PerformanceBank;
    case DumpKind::Vced: return RecordKind::Voice;
    case DumpKind::Aced: return std::nullopt;
    case DumpKind::Pced: return RecordKind::Performance;
    case DumpKind::Effect: return RecordKind::Effect;
    case DumpKind::System: return RecordKind::System;
    case DumpKind::MicroOctave: return RecordKind::MicroOctave;
    case DumpKind::MicroFull: return RecordKind::MicroFull;
    }
    return std::nullopt;
}

bool EndsWithNoCase(std::string_view text, std::string_view end)
{
    return text.size() >= end.size()
        && std::equal(end.begin(), end.end(), text.end() - static_cast<std::ptrdiff_t>(end.size()),
                      [](char a, char b) { return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b)); });
}

const OwnBankFile* OwnBankFileOf(std::string_view fileName)
{
    for (const OwnBankFile& file : OWN_BANK_FILES)
        if (EndsWithNoCase(fileName, file.extension))
            return &file;
    return nullptr;
}

bool StartsWith(std::span<const std::uint8_t> bytes, std::string_view tag)
{
    return bytes.size() >= tag.size()
        && std::equal(tag.begin(), tag.end(), bytes.begin(),
                      [](char character, std::uint8_t byte) { return static_cast<std::uint8_t>(character) == byte; });
}

// The comment record after a bank file's bank, or more that makes the file one to keep as it is.
void TakeTail(std::span<const std::uint8_t> tail, FoundRecord& bank, FileContents& contents)
{
    if (tail.empty())
        return;
    if (tail.size() <= COMMENT_RECORD_SIZE && StartsWith(tail, COMMENT_RECORD_TAG)) {
        bank.hasComments = true;
        if (tail.size() == COMMENT_RECORD_SIZE)   // a record cut short gives empty comments
            std::copy(tail.begin(), tail.end(), bank.comments.begin());
        return;
    }
    contents.moreAfterBank = true;
}

// A .VCE file's bank: its frame opens zero or stale, but a frame that names
// another dump makes it no voice bank file.
bool ReadOwnVoiceBank(std::span<const std::uint8_t> bytes, FoundRecord& bank)
{
    const DumpFormat& vmem = dumpFormat(DumpKind::Vmem);
    const std::span<const std::uint8_t> data = bytes.subspan(VOICE_BANK_HEAD, vmem.length);
    if (bytes[0] == SYSEX_START) {
        const bool voiceBankHead = bytes[1] == YAMAHA_ID && (bytes[2] & 0xF0) == DUMP_CHANNEL
            && bytes[3] == vmem.formatNumber && bytes[4] == ((vmem.length >> 7) & 0x7F) && bytes[5] == (vmem.length & 0x7F);
        if (!voiceBankHead)
            return false;
        bank.framed = true;
        bank.device = bytes[2] & 0x0F;
        bank.checksumRight = bytes[VOICE_BANK_FILE_SIZE - 2] == dumpChecksum(data) && bytes[VOICE_BANK_FILE_SIZE - 1] == SYSEX_END;
    }
    bank.data.assign(data.begin(), data.end());
    return true;
}

bool ReadOwnBankFile(std::span<const std::uint8_t> bytes, const OwnBankFile& file, FileContents& contents)
{
    if (bytes.size() < file.size)
        return false;
    FoundRecord bank;
    bank.kind = file.kind;
    if (file.kind == RecordKind::VoiceBank) {
        if (!ReadOwnVoiceBank(bytes, bank))
            return false;
    } else {
        if (bytes[0] == SYSEX_START)   // a dump under our name: read as such
            return false;
        bank.data.assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(file.size));
    }
    TakeTail(bytes.subspan(file.size), bank, contents);
    contents.ownBankFile = true;
    contents.records.push_back(std::move(bank));
    return true;
}

std::string At(std::size_t offset)
{
    return " at byte " + std::to_string(offset);
}

// What keeps a dump of the instrument from giving its record.
enum class DumpDamage { None, ByteCount, CutOff, NoEnd, TooLong, TopBitSet };

DumpDamage DamageKindOf(const ScannedMessage& message)
{
    if (!message.countFits)
        return DumpDamage::ByteCount;
    if (message.data.empty() || message.size < message.expectedSize)
        return DumpDamage::CutOff;
    if (!message.complete)
        return DumpDamage::NoEnd;   // all its bytes, but no F7 where it ends
    if (message.size > message.expectedSize)
        return DumpDamage::TooLong;
    if (!message.sevenBit)
        return DumpDamage::TopBitSet;
    return DumpDamage::None;
}

std::string OfSize(const ScannedMessage& message)
{
    return " (" + std::to_string(message.size) + " of " + std::to_string(message.expectedSize) + " bytes)";
}

// Why a dump of the instrument holds no record, or an empty text when it does.
std::string DamageOf(const ScannedMessage& message)
{
    const std::string what(message.format->description);
    switch (DamageKindOf(message)) {
    case DumpDamage::None: break;
    case DumpDamage::ByteCount: return what + " whose byte count does not fit it" + At(message.offset);
    case DumpDamage::CutOff: return what + " cut off" + At(message.offset) + OfSize(message);
    case DumpDamage::NoEnd: return what + " without its end byte (F7)" + At(message.offset);
    case DumpDamage::TooLong: return what + " longer than its kind" + At(message.offset) + OfSize(message);
    case DumpDamage::TopBitSet: return what + " holding bytes that no MIDI message can hold" + At(message.offset);
    }
    return {};
}

FoundRecord RecordOf(const ScannedMessage& message, RecordKind kind)
{
    FoundRecord record;
    record.kind = kind;
    record.offset = message.offset;
    record.device = message.device;
    record.framed = true;
    record.checksumRight = message.checksumRight;
    record.data.assign(message.data.begin(), message.data.end());
    return record;
}

// An ACED that stands right before or after a voice's VCED belongs to it.
void PairAceds(const std::vector<ScannedMessage>& messages, std::vector<std::size_t>& aceds, FileContents& contents)
{
    for (FoundRecord& record : contents.records) {
        if (record.kind != RecordKind::Voice)
            continue;
        for (auto at = aceds.begin(); at != aceds.end(); ++at) {
            const ScannedMessage& aced = messages[*at];
            const auto vced = std::find_if(messages.begin(), messages.end(),
                                           [&](const ScannedMessage& m) { return m.offset == record.offset; });
            const std::size_t vcedIndex = static_cast<std::size_t>(vced - messages.begin());
            if (*at + 1 == vcedIndex || *at == vcedIndex + 1) {
                record.aced.assign(aced.data.begin(), aced.data.end());
                if (*at + 1 == vcedIndex)
                    record.offset = aced.offset;
                aceds.erase(at);
                break;
            }
        }
    }
}

void ReadSysEx(std::span<const std::uint8_t> bytes, FileContents& contents)
{
    contents.messages = ScanSysEx(bytes);
    std::vector<std::size_t> aceds;
    for (std::size_t k = 0; k < contents.messages.size(); ++k) {
        const ScannedMessage& message = contents.messages[k];
        if (message.kind == MessageKind::ParameterChange || message.kind == MessageKind::DumpRequest)
            continue;
        if (message.kind != MessageKind::Tx81zDump) {
            contents.notTaken.push_back(DescribeMessage(message) + At(message.offset));
            continue;
        }
        if (const std::string damage = DamageOf(message); !damage.empty()) {
            contents.notTaken.push_back(damage);
            continue;
        }
        if (const std::optional<RecordKind> kind = RecordKindOf(message.format->kind))
            contents.records.push_back(RecordOf(message, *kind));
        else
            aceds.push_back(k);
    }
    PairAceds(contents.messages, aceds, contents);
    for (std::size_t k : aceds)
        contents.notTaken.push_back("a TX81Z voice's additional parameters without their voice" + At(contents.messages[k].offset));
}

// A file of exactly the 4096 bytes of a voice bank, with no frame and no message in it.
bool ReadBareVoiceBank(std::span<const std::uint8_t> bytes, FileContents& contents)
{
    if (bytes.size() != TX81Z_VMEM_SIZE || std::find(bytes.begin(), bytes.end(), SYSEX_START) != bytes.end())
        return false;
    FoundRecord bank;
    bank.kind = RecordKind::VoiceBank;
    bank.data.assign(bytes.begin(), bytes.end());
    contents.records.push_back(std::move(bank));
    return true;
}

std::string ReasonOf(int error)
{
    switch (error) {
    case ENOENT: return "It does not exist.";
    case EACCES: return "It may not be read (permission denied).";
    case EISDIR: return "It is a directory.";
    default: return std::string("It cannot be read (") + std::strerror(error) + ").";
    }
}

} // namespace

FileContents ReadContents(std::span<const std::uint8_t> bytes, std::string_view fileName)
{
    FileContents contents;
    const OwnBankFile* own = OwnBankFileOf(fileName);
    if (own != nullptr) {
        contents.namedAsBankFile = true;
        contents.nameKind = own->kind;
        if (ReadOwnBankFile(bytes, *own, contents))
            return contents;
    }
    if (ReadBareVoiceBank(bytes, contents))
        return contents;
    ReadSysEx(bytes, contents);
    return contents;
}

FileBytes ReadFileBytes(const std::string& path)
{
    FileBytes file;
    const int handle = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (handle < 0) {
        file.reason = ReasonOf(errno);
        return file;
    }
    struct stat status {};
    if (::fstat(handle, &status) != 0 || !S_ISREG(status.st_mode)) {
        file.reason = S_ISDIR(status.st_mode) ? "It is a directory." : "It is not a regular file.";
        ::close(handle);
        return file;
    }
    if (static_cast<std::size_t>(status.st_size) > LARGEST_FILE_READ) {
        file.reason = "It is larger than any bank file (" + std::to_string(status.st_size) + " bytes).";
        ::close(handle);
        return file;
    }
    file.bytes.resize(static_cast<std::size_t>(status.st_size));
    std::size_t got = 0;
    while (got < file.bytes.size()) {
        const ssize_t part = ::read(handle, file.bytes.data() + got, file.bytes.size() - got);
        if (part < 0 && errno == EINTR)
            continue;
        if (part <= 0)
            break;
        got += static_cast<std::size_t>(part);
    }
    ::close(handle);
    file.bytes.resize(got);
    file.ok = true;
    return file;
}

FileRead ReadFileContents(const std::string& path)
{
    FileRead read;
    FileBytes file = ReadFileBytes(path);
    if (!file.ok) {
        read.reason = file.reason;
        return read;
    }
    read.ok = true;
    read.contents = ReadContents(file.bytes, path);
    read.bytes = std::move(file.bytes);
    if (!EndsWithNoCase(path, ".syx") || read.contents.records.size() != 1)
        return read;
    FoundRecord& only = read.contents.records.front();
    const FileBytes sidecar = ReadFileBytes(path + ".cmt");
    if (sidecar.ok && sidecar.bytes.size() == COMMENT_RECORD_SIZE && StartsWith(sidecar.bytes, COMMENT_RECORD_TAG)) {
        only.hasComments = true;
        std::copy(sidecar.bytes.begin(), sidecar.bytes.end(), only.comments.begin());
    }
    return read;
}

std::vector<const FoundRecord*> RecordsOf(const FileContents& contents, RecordKind kind)
{
    std::vector<const FoundRecord*> found;
    for (const FoundRecord& record : contents.records)
        if (record.kind == kind)
            found.push_back(&record);
    return found;
}

std::string BankEntryName(RecordKind bank, std::span<const std::uint8_t> data, std::size_t entry)
{
    const auto slots = std::find_if(std::begin(BANK_SLOTS), std::end(BANK_SLOTS),
                                    [bank](const BankSlots& layout) { return layout.kind == bank; });
    if (slots == std::end(BANK_SLOTS))
        return {};
    const std::size_t from = entry * slots->slotSize + slots->nameOffset;
    if (from + ENTRY_NAME_SIZE > data.size())
        return {};
    std::string name;
    for (std::uint8_t byte : data.subspan(from, ENTRY_NAME_SIZE)) {
        if (byte == 0)
            break;
        name.push_back(byte < ' ' || byte > '~' ? '?' : static_cast<char>(byte));
    }
    return name;
}

std::string_view RecordKindWords(RecordKind kind) { return WordsOf(kind).noun; }

std::string WhyNoRecordOf(const FileContents& contents, RecordKind wanted, std::size_t fileSize)
{
    const RecordWords& words = WordsOf(wanted);
    if (fileSize == 0)
        return "It is empty.";
    // A dump of the kind wanted that is damaged says most.
    for (const ScannedMessage& message : contents.messages) {
        if (message.kind != MessageKind::Tx81zDump || RecordKindOf(message.format->kind) != wanted || DamageOf(message).empty())
            continue;
        const std::string unit = words.unit;
        switch (DamageKindOf(message)) {
        case DumpDamage::ByteCount: return "Its byte count does not fit " + unit + ".";
        case DumpDamage::CutOff: return "It ends before " + unit + " does" + OfSize(message) + ".";
        case DumpDamage::NoEnd: return "It has no end byte (F7) after " + unit + ".";
        case DumpDamage::TooLong: return "It is longer than " + unit + OfSize(message) + ".";
        case DumpDamage::TopBitSet:
        case DumpDamage::None: break;
        }
        return "It holds bytes inside " + unit + " that no MIDI message can hold.";
    }
    for (const ScannedMessage& message : contents.messages)
        if (message.kind == MessageKind::OtherYamahaDump || message.kind == MessageKind::OtherMaker)
            return "It holds " + DescribeMessage(message) + ", not " + words.notThis + ".";
    if (!contents.records.empty()) {
        const RecordWords& other = WordsOf(contents.records.front().kind);
        return std::string("It is ") + other.noun + ": open it in " + other.editor + ".";
    }
    if (contents.namedAsBankFile && contents.nameKind == wanted) {
        const std::size_t size = std::find_if(std::begin(OWN_BANK_FILES), std::end(OWN_BANK_FILES),
                                              [wanted](const OwnBankFile& file) { return file.kind == wanted; })->size;
        if (fileSize < size)
            return "It is shorter than " + std::string(words.noun) + " (" + std::to_string(fileSize) + " of "
                + std::to_string(size) + " bytes).";
    }
    if (contents.messages.empty())
        return "It holds no System Exclusive messages and is no bank file.";
    const std::string_view noun = words.noun;
    return "It holds no " + std::string(noun.substr(noun.find(' ') + 1)) + ".";
}
