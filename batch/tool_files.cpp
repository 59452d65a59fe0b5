// Reading a verb's input through the librarians' reader, and writing its outputs through the writer of our files, beside and renamed.
#include "tool_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "file_replace.h"
#include "file_writer.h"
#include "tool_arguments.h"
#include "verb.h"

namespace {

// The record a damaged dump of the instrument would have brought.
std::optional<RecordKind> RecordKindOf(DumpKind kind)
{
    switch (kind) {
    case DumpKind::Vmem: return RecordKind::VoiceBank;
    case DumpKind::Pmem: return RecordKind::PerformanceBank;
    case DumpKind::Vced: return RecordKind::Voice;
    case DumpKind::Aced: return RecordKind::Voice;
    case DumpKind::Pced: return RecordKind::Performance;
    case DumpKind::Effect: return RecordKind::Effect;
    case DumpKind::System: return RecordKind::System;
    case DumpKind::MicroOctave: return RecordKind::MicroOctave;
    case DumpKind::MicroFull: return RecordKind::MicroFull;
    }
    return std::nullopt;
}

bool EndsWithNoCase(const std::string& text, const std::string& end)
{
    return text.size() >= end.size()
        && std::equal(end.begin(), end.end(), text.end() - static_cast<std::ptrdiff_t>(end.size()),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b)); });
}

struct FormFacts {
    OutputForm form;
    const char* extension;
    RecordKind bank;   // the bank a bank file of ours holds
};
constexpr FormFacts FORMS[] = {
    {OutputForm::SysEx, ".syx", RecordKind::VoiceBank},
    {OutputForm::VoiceBankFile, ".VCE", RecordKind::VoiceBank},
    {OutputForm::PerformanceBankFile, ".PRF", RecordKind::PerformanceBank},
    {OutputForm::EffectBankFile, ".EFF", RecordKind::EffectBank},
};

const FormFacts* FactsOf(OutputForm form)
{
    for (const FormFacts& facts : FORMS)
        if (facts.form == form)
            return &facts;
    return nullptr;
}

int DeviceOf(const FoundRecord& record) { return record.device < 0 ? 0 : record.device; }

// The record read back from the bytes as the program reads them: the same
// kind with the same bytes (as 7-bit as its dump carries them).
bool ReadsBack(const std::vector<std::uint8_t>& bytes, OutputForm form, const FoundRecord& record)
{
    const FileContents back = ReadContents(bytes, std::string("file") + FactsOf(form)->extension);
    if (back.records.size() != 1 || back.records[0].kind != record.kind || !back.records[0].checksumRight)
        return false;
    std::vector<std::uint8_t> expected = record.data;
    if (form == OutputForm::SysEx || record.kind == RecordKind::VoiceBank)
        for (std::uint8_t& byte : expected)
            byte &= 0x7F;
    return back.records[0].data == expected;
}

bool Exists(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

}  // namespace

const char* const OUTPUT_FORMS = ".syx, .VCE, .PRF or .EFF";

std::string WhyNothingIn(const ToolInput& input)
{
    const FileContents& contents = input.contents;
    // A damaged dump of the instrument says most; then what a bank file's name promises.
    for (const ScannedMessage& message : contents.messages)
        if (message.kind == MessageKind::Tx81zDump)
            if (const std::optional<RecordKind> kind = RecordKindOf(message.format->kind))
                return WhyNoRecordOf(contents, *kind, input.size);
    return WhyNoRecordOf(contents, contents.namedAsBankFile ? contents.nameKind : RecordKind::VoiceBank, input.size);
}

std::optional<ToolInput> OpenInput(const std::string& path)
{
    FileRead read = ReadFileContents(path);
    if (!read.ok) {
        FileError(path, read.reason);
        return std::nullopt;
    }
    ToolInput input;
    input.path = path;
    input.contents = std::move(read.contents);
    input.bytes = std::move(read.bytes);   // a vector moved keeps its buffer: the messages still point into it
    input.size = input.bytes.size();
    return input;
}

std::optional<ToolInput> ReadInput(const std::string& path)
{
    std::optional<ToolInput> input = OpenInput(path);
    if (input && input->contents.records.empty()) {
        FileError(path, WhyNothingIn(*input));
        return std::nullopt;
    }
    return input;
}

std::size_t RecordNumber(const ToolInput& input, const FoundRecord& record)
{
    return static_cast<std::size_t>(&record - input.contents.records.data()) + 1;
}

const FoundRecord* WrongChecksum(const ToolInput& input)
{
    for (const FoundRecord& record : input.contents.records)
        if (!record.checksumRight)
            return &record;
    return nullptr;
}

int ChecksumError(const ToolInput& input, const FoundRecord& record)
{
    return FileError(input.path, "bank " + std::to_string(RecordNumber(input, record))
                                     + "'s checksum is wrong: the file may be damaged.");
}

OutputForm OutputFormOf(const std::string& path)
{
    for (const FormFacts& facts : FORMS)
        if (EndsWithNoCase(path, facts.extension))
            return facts.form;
    return OutputForm::Unknown;
}

std::string ExtensionOf(OutputForm form)
{
    const FormFacts* facts = FactsOf(form);
    return facts ? facts->extension : "";
}

bool FormHolds(OutputForm form, const FoundRecord& record)
{
    if (form == OutputForm::SysEx)
        return record.kind != RecordKind::EffectBank;
    const FormFacts* facts = FactsOf(form);
    return facts && facts->bank == record.kind;
}

OutputBytes OutputOf(const FoundRecord& record, OutputForm form)
{
    OutputBytes output;
    const FormFacts* facts = FactsOf(form);
    if (facts == nullptr || !FormHolds(form, record)) {
        const std::string what(RecordKindWords(record.kind));
        output.problem = form == OutputForm::SysEx
            ? "It is " + what + ", which has no System Exclusive form: it stays a .EFF file."
            : "A " + std::string(facts ? facts->extension : "") + " file holds " + std::string(RecordKindWords(facts ? facts->bank : record.kind))
                + ", not " + what + ".";
        return output;
    }
    const std::uint8_t* comments = record.hasComments ? record.comments.data() : nullptr;
    if (form == OutputForm::SysEx) {
        output.commentsBeside = true;
        output.bytes = DumpFileOf(record.kind, record.data, record.aced, DeviceOf(record));
        if (comments != nullptr)
            output.comments.assign(comments, comments + COMMENT_RECORD_SIZE);
    } else {
        output.bytes = OwnBankFileOf(record.kind, record.data, DeviceOf(record), comments);
    }
    if (output.bytes.empty() || !ReadsBack(output.bytes, form, record)) {
        output.bytes.clear();
        output.comments.clear();
        output.problem = "It holds " + std::string(RecordKindWords(record.kind)) + " of a size no file of ours holds.";
    }
    return output;
}

std::string CommentFileOf(const std::string& path) { return path + ".cmt"; }

bool WriteOutput(const std::string& path, const std::vector<std::uint8_t>& bytes, bool force)
{
    if (!force && Exists(path)) {
        FileError(path, "It exists already: --force replaces it.");
        return false;
    }
    FileReplacement file(path.c_str());
    if (!file.Ready()) {
        FileError(path, WhyNotReplaceable(path));
        return false;
    }
    if (!file.Write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size())) || file.Commit() != 0) {
        FileError(path, std::string("It could not be written whole (") + std::strerror(errno) + "); it is as it was.");
        return false;
    }
    return true;
}

bool WriteOutputs(const std::string& path, const OutputBytes& output, bool force)
{
    const std::string commentFile = CommentFileOf(path);
    const bool staleComments = output.commentsBeside && Exists(commentFile);
    if (staleComments && !force) {
        FileError(commentFile, "It exists already: --force replaces it.");
        return false;
    }
    if (!WriteOutput(path, output.bytes, force))
        return false;
    if (!output.comments.empty())
        return WriteOutput(commentFile, output.comments, force);
    if (staleComments && ::unlink(commentFile.c_str()) != 0) {
        FileError(commentFile, std::string("It belongs to the file before and cannot be removed (") + std::strerror(errno) + ").");
        return false;
    }
    return true;
}
