// A file's records through the editor's own records: entry names, comments, and the sheets of the program's Print.
#include "tool_records.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "printout.h"
#include "tx81zbkp.h"
#include "tx81zbkv.h"
#include "tx81zcmt.h"
#include "tx81zmid.h"
#include "tx81zppr.h"
#include "tx81zvpr.h"

namespace {

constexpr std::size_t NAME_SIZE = 10;
constexpr std::size_t ENTRIES_OF_BANK = 32;

struct KindFacts {
    RecordKind kind;
    const char* words;
    std::size_t entries;
};
// Every record kind a file can hold, as list names it.
constexpr KindFacts KINDS[] = {
    {RecordKind::VoiceBank, "32 voices", ENTRIES_OF_BANK},
    {RecordKind::PerformanceBank, "32 performances", ENTRIES_OF_BANK},
    {RecordKind::EffectBank, "32 effects", ENTRIES_OF_BANK},
    {RecordKind::Voice, "voice", 0},
    {RecordKind::Performance, "performance", 0},
    {RecordKind::Effect, "effect", 0},
    {RecordKind::System, "system setup", 0},
    {RecordKind::MicroOctave, "micro-tune octave", 0},
    {RecordKind::MicroFull, "micro-tune full", 0},
};

const KindFacts* FactsOf(RecordKind kind)
{
    const auto found = std::find_if(std::begin(KINDS), std::end(KINDS), [kind](const KindFacts& facts) { return facts.kind == kind; });
    return found == std::end(KINDS) ? nullptr : found;
}

// A single record's name bytes, or nullptr for a record that has none.
const std::uint8_t* SingleNameBytes(const FoundRecord& record)
{
    if (record.kind == RecordKind::Voice && record.data.size() == sizeof(VCED))
        return record.data.data() + offsetof(VCED, voicename);
    if (record.kind == RecordKind::Performance && record.data.size() == sizeof(PCED))
        return record.data.data() + offsetof(PCED, PerfName);
    return nullptr;
}

const COMMENT32* CommentsOf(const FoundRecord& record)
{
    static_assert(sizeof(COMMENT32) == COMMENT_RECORD_SIZE);
    return record.hasComments ? reinterpret_cast<const COMMENT32*>(record.comments.data()) : nullptr;
}

std::string CommentText(const char (&field)[80])
{
    return std::string(field, strnlen(field, sizeof field - 1));
}

VCED VoiceOf(const FoundRecord& record, ACED& additional, std::size_t ix)
{
    VCED voice{};
    additional = ACED{};
    if (record.kind == RecordKind::VoiceBank && record.data.size() == sizeof(VMEM)) {
        VMEM_BANK bank{};
        std::memcpy(&bank.vmem, record.data.data(), sizeof bank.vmem);
        Vmem2VbAb(static_cast<unsigned>(ix), &voice, &additional, &bank);
        return voice;
    }
    std::memcpy(&voice, record.data.data(), std::min(record.data.size(), sizeof voice));
    if (record.aced.size() == sizeof additional)
        std::memcpy(&additional, record.aced.data(), sizeof additional);
    return voice;
}

PCED PerformanceOf(const FoundRecord& record, std::size_t ix)
{
    PCED performance{};
    if (record.kind == RecordKind::PerformanceBank && record.data.size() == sizeof(PMEM)) {
        PMEM bank{};
        std::memcpy(&bank, record.data.data(), sizeof bank);
        Pmem2Pced(static_cast<unsigned>(ix), &performance, &bank);
        return performance;
    }
    std::memcpy(&performance, record.data.data(), std::min(record.data.size(), sizeof performance));
    return performance;
}

}  // namespace

std::string KindWords(RecordKind kind)
{
    const KindFacts* facts = FactsOf(kind);
    return facts ? facts->words : std::string(RecordKindWords(kind));
}

std::size_t EntryCount(const FoundRecord& record)
{
    const KindFacts* facts = FactsOf(record.kind);
    return facts ? facts->entries : 0;
}

std::string EntryName(const FoundRecord& record, std::size_t ix)
{
    std::string name;
    if (EntryCount(record) > 0) {
        name = BankEntryName(record.kind, record.data, ix);
    } else if (const std::uint8_t* bytes = SingleNameBytes(record)) {
        // A single record's name shown as BankEntryName shows a bank's entry.
        for (std::size_t k = 0; k < NAME_SIZE && bytes[k] != 0; ++k)
            name += bytes[k] < ' ' || bytes[k] > '~' ? '?' : static_cast<char>(bytes[k]);
    }
    name.resize(NAME_SIZE, ' ');
    return name;
}

std::string BankComment(const FoundRecord& record)
{
    const COMMENT32* comments = CommentsOf(record);
    return comments ? CommentText(comments->cmt_bank) : "";
}

std::string EntryComment(const FoundRecord& record, std::size_t ix)
{
    const COMMENT32* comments = CommentsOf(record);
    return comments && ix < ENTRIES_OF_BANK ? CommentText(comments->cmt_element[ix]) : "";
}

bool HoldsVoices(const FoundRecord& record)
{
    return record.kind == RecordKind::VoiceBank || record.kind == RecordKind::Voice;
}

bool HoldsPerformances(const FoundRecord& record)
{
    return record.kind == RecordKind::PerformanceBank || record.kind == RecordKind::Performance;
}

bool HasSheets(const FoundRecord& record) { return HoldsVoices(record) || HoldsPerformances(record); }

PdfSheet SheetOf(const FoundRecord& record, std::size_t ix)
{
    if (HoldsVoices(record)) {
        ACED additional;
        const VCED voice = VoiceOf(record, additional, ix);
        return {SheetTitle(voice.voicename, sizeof voice.voicename), VoiceSheet(&voice, &additional)};
    }
    const PCED performance = PerformanceOf(record, ix);
    return {SheetTitle(performance.PerfName, sizeof performance.PerfName), PerfSheet(&performance)};
}
