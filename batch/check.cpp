// wexo-tool check: every message of each file, its frame, size and checksum, and whether the file holds anything Wexo opens.
#include <cstdio>
#include <string>

#include "file_contents.h"
#include "tool_arguments.h"
#include "verb.h"

namespace {

constexpr std::string_view USAGE =
    "usage: wexo-tool check FILE...\n"
    "\n"
    "Checks each file: every System Exclusive message's frame, size and checksum, and\n"
    "whether it holds a bank or record Wexo opens. Prints one line per problem, on\n"
    "standard error, \"FILE: problem\"; exit code 0 when every file is good, 1 otherwise.\n";

// The problems of one file, each printed; true when there are none.
bool CheckFile(const std::string& path)
{
    const FileRead read = ReadFileContents(path);
    if (!read.ok) {
        FileError(path, read.reason);
        return false;
    }
    const FileContents& contents = read.contents;
    bool good = !contents.records.empty();
    if (!good)
        FileError(path, "It holds no TX81Z bank or record.");
    for (const FoundRecord& record : contents.records) {
        if (!record.checksumRight) {
            FileError(path, std::string(RecordKindWords(record.kind)) + " at byte " + std::to_string(record.offset)
                                + " whose checksum is wrong");
            good = false;
        }
    }
    for (const std::string& message : contents.notTaken) {
        FileError(path, message + ", not taken");
        good = false;
    }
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
