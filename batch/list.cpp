// wexo-tool list: each bank and record of the files, with its entries as the bank list shows them and the comments the file has.
#include <cstdio>
#include <string>

#include "tool_arguments.h"
#include "tool_files.h"
#include "tool_records.h"
#include "verb.h"

namespace {

constexpr std::string_view USAGE =
    "usage: wexo-tool list FILE...\n"
    "\n"
    "Lists each bank and record found in each file, numbered as --bank N of the\n"
    "other verbs takes them:\n"
    "  bank N: KIND, device D, checksum ok|wrong    (D the device number 1..16)\n"
    "  bank N: KIND, no dump frame                  (a .PRF or .EFF bank file)\n"
    "then for a bank one line per entry, \"  SS NAME\" (SS 01..32, then the entry's\n"
    "comment where the file has comments), and the bank's comment as \"  comment: ...\";\n"
    "a single voice or performance gives its name. Messages that hold no record\n"
    "follow as \"  other: ...\". Several files are each headed by \"FILE:\".\n"
    "Exit code 1 when a file cannot be read, holds no bank or record, or a\n"
    "checksum is wrong.\n";

void PrintHeader(std::size_t number, const FoundRecord& record)
{
    std::printf("bank %zu: %s", number, KindWords(record.kind).c_str());
    if (record.device < 0)
        std::printf(", no dump frame\n");
    else
        std::printf(", device %d, checksum %s\n", record.device + 1, record.checksumRight ? "ok" : "wrong");
}

void PrintEntry(const std::string& prefix, const std::string& name, const std::string& comment)
{
    std::string line = prefix + name;
    if (!comment.empty())
        line += "  " + comment;
    line.erase(line.find_last_not_of(' ') + 1);
    std::printf("%s\n", line.c_str());
}

void PrintRecord(const ToolInput& input, const FoundRecord& record)
{
    PrintHeader(RecordNumber(input, record), record);
    if (const std::string comment = BankComment(record); !comment.empty())
        std::printf("  comment: %s\n", comment.c_str());
    const std::size_t entries = EntryCount(record);
    if (entries == 0 && HasSheets(record))
        PrintEntry("  ", EntryName(record, 0), "");
    for (std::size_t ix = 0; ix < entries; ++ix) {
        char slot[32];
        std::snprintf(slot, sizeof slot, "  %02zu ", ix + 1);
        PrintEntry(slot, EntryName(record, ix), EntryComment(record, ix));
    }
}

bool ListFile(const std::string& path, bool headed)
{
    const std::optional<ToolInput> input = ReadInput(path);
    if (!input)
        return false;
    if (headed)
        std::printf("%s:\n", path.c_str());
    for (const FoundRecord& record : input->contents.records)
        PrintRecord(*input, record);
    for (const std::string& other : input->contents.notTaken)
        std::printf("  other: %s\n", other.c_str());
    std::fflush(stdout);
    if (const FoundRecord* wrong = WrongChecksum(*input)) {
        ChecksumError(*input, *wrong);
        return false;
    }
    return true;
}

int List(const std::vector<std::string>& arguments)
{
    const ToolArguments parsed = ParseToolArguments(arguments, {});
    if (!parsed.problem.empty())
        return UsageError("list", parsed.problem, USAGE);
    if (parsed.words.empty())
        return UsageError("list", "no file given", USAGE);
    bool good = true;
    for (const std::string& path : parsed.words)
        good = ListFile(path, parsed.words.size() > 1) && good;
    return good ? TOOL_DONE : TOOL_FILE_FAILED;
}

} // namespace

extern const Verb LIST_VERB;
const Verb LIST_VERB{"list", "each bank and record of the files, with its entries and comments", USAGE, List};
