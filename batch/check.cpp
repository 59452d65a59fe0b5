// wexo-tool check: every message of each file, its frame, size and checksum, what it is and whether Wexo opens it.
#include <cstdio>
#include <string>

#include "file_contents.h"
#include "tool_arguments.h"
#include "tool_files.h"
#include "tool_records.h"
#include "verb.h"

namespace {

constexpr std::string_view USAGE =
    "usage: wexo-tool check FILE...\n"
    "\n"
    "Checks each file: every System Exclusive message's frame, size and checksum,\n"
    "and whether it holds a bank or record Wexo opens. Prints on standard output one\n"
    "line per bank or record found, \"FILE: bank N at byte B: KIND, device D,\n"
    "checksum ok; what opens it\", and on standard error one line per problem,\n"
    "\"wexo-tool: FILE: problem\"; exit code 0 when every file is good, 1 otherwise.\n";

// Where the program takes a record of this kind from a file.
std::string OpenedBy(RecordKind kind)
{
    switch (kind) {
    case RecordKind::VoiceBank: return "the voice editor opens it (Open Bank...)";
    case RecordKind::PerformanceBank: return "the performance editor opens it (Open Bank...)";
    case RecordKind::EffectBank: return "the effect editor opens it (Open Bank...)";
    default: return "the editors open banks only; tx81z-sim --load takes it";
    }
}

void Report(const ToolInput& input, const FoundRecord& record)
{
    std::string line = input.path + ": bank " + std::to_string(RecordNumber(input, record));
    if (record.framed)
        line += " at byte " + std::to_string(record.offset);
    line += ": " + KindWords(record.kind);
    if (record.device >= 0)
        line += ", device " + std::to_string(record.device + 1) + ", checksum " + (record.checksumRight ? "ok" : "wrong");
    if (input.contents.ownBankFile)
        line += record.hasComments ? ", a bank file with comments" : ", a bank file";
    else if (record.hasComments)
        line += ", comments in " + CommentFileOf(input.path);
    std::string opened = OpenedBy(record.kind);
    const std::size_t alike = RecordsOf(input.contents, record.kind).size();
    if (EntryCount(record) > 0 && alike > 1)
        opened.insert(opened.size() - 1, ", asking which of the " + std::to_string(alike));
    std::printf("%s; %s\n", line.c_str(), opened.c_str());
}

// The problems of one file, each printed; true when there are none.
bool CheckFile(const std::string& path)
{
    const std::optional<ToolInput> opened = OpenInput(path);
    if (!opened)
        return false;
    const ToolInput& input = *opened;
    const FileContents& contents = input.contents;
    if (contents.records.empty() && contents.notTaken.size() <= 1) {
        FileError(path, WhyNothingIn(input));
        return false;
    }
    bool good = !contents.records.empty();
    for (const FoundRecord& record : contents.records) {
        Report(input, record);
        if (!record.checksumRight) {
            FileError(path, std::string(RecordKindWords(record.kind)) + " at byte " + std::to_string(record.offset)
                                + " whose checksum is wrong");
            good = false;
        }
    }
    std::fflush(stdout);
    for (const std::string& message : contents.notTaken) {
        FileError(path, message + ", not taken");
        good = false;
    }
    if (contents.records.empty())
        FileError(path, "It holds no TX81Z bank or record.");
    if (contents.moreAfterBank) {
        FileError(path, "more follows the bank than its comment record");
        good = false;
    }
    return good;
}

int Check(const std::vector<std::string>& arguments)
{
    const ToolArguments parsed = ParseToolArguments(arguments, {});
    if (!parsed.problem.empty())
        return UsageError("check", parsed.problem, USAGE);
    if (parsed.words.empty())
        return UsageError("check", "no file given", USAGE);
    bool good = true;
    for (const std::string& path : parsed.words)
        good = CheckFile(path) && good;
    return good ? TOOL_DONE : TOOL_FILE_FAILED;
}

} // namespace

extern const Verb CHECK_VERB;
const Verb CHECK_VERB{"check", "every message's frame, size and checksum; whether Wexo opens the file", USAGE, Check};
