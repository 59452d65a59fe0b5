// wexo-tool merge: the banks and records of several files one after the other in one .syx file.
#include <cstdio>
#include <string>

#include "tool_arguments.h"
#include "tool_files.h"
#include "verb.h"

namespace {

constexpr std::string_view USAGE =
    "usage: wexo-tool merge OUT.syx IN... [--force]\n"
    "\n"
    "Writes every bank and record of the files IN, in their order, into OUT.syx as\n"
    "the instrument's bulk dumps, each with its own device number. Effect banks have\n"
    "no dump and are refused. A file of several banks has no comments: those of the\n"
    "inputs stay behind (a line on standard error says so); a single bank keeps them\n"
    "in OUT.syx.cmt. Nothing is written when any input cannot be used. OUT.syx is\n"
    "written beside and renamed into place; a file that is there already is replaced\n"
    "only with --force.\n";

struct Merged {
    OutputBytes output;
    std::size_t records = 0;
    std::vector<std::string> commentsLeft;   // the inputs whose comments stay behind
};

// Appends the file's records; false (with its line printed) when it cannot be used.
bool Take(const std::string& path, Merged& merged)
{
    const std::optional<ToolInput> input = ReadInput(path);
    if (!input)
        return false;
    if (const FoundRecord* wrong = WrongChecksum(*input)) {
        ChecksumError(*input, *wrong);
        return false;
    }
    for (const FoundRecord& record : input->contents.records) {
        const OutputBytes dump = OutputOf(record, OutputForm::SysEx);
        if (!dump.problem.empty()) {
            FileError(path, dump.problem);
            return false;
        }
        merged.output.bytes.insert(merged.output.bytes.end(), dump.bytes.begin(), dump.bytes.end());
        if (!dump.comments.empty()) {
            merged.output.comments = dump.comments;
            merged.commentsLeft.push_back(path);
        }
        ++merged.records;
    }
    return true;
}

int Merge(const std::vector<std::string>& arguments)
{
    const ToolArguments parsed = ParseToolArguments(arguments, {{"--force"}, {}});
    if (!parsed.problem.empty())
        return UsageError("merge", parsed.problem, USAGE);
    if (parsed.words.size() < 2)
        return UsageError("merge", "it takes OUT.syx and at least one IN", USAGE);
    const std::string& out = parsed.words[0];
    if (OutputFormOf(out) != OutputForm::SysEx)
        return UsageError("merge", "OUT must end in .syx", USAGE);
    Merged merged;
    merged.output.commentsBeside = true;
    bool good = true;
    for (std::size_t k = 1; k < parsed.words.size(); ++k)
        good = Take(parsed.words[k], merged) && good;
    if (!good)
        return TOOL_FILE_FAILED;
    if (merged.records > 1) {
        merged.output.comments.clear();
        for (const std::string& path : merged.commentsLeft)
            std::fprintf(stderr, "wexo-tool: %s: its comments stay behind: a file of several banks has none\n", path.c_str());
    }
    return WriteOutputs(out, merged.output, parsed.Has("--force")) ? TOOL_DONE : TOOL_FILE_FAILED;
}

} // namespace

extern const Verb MERGE_VERB;
const Verb MERGE_VERB{"merge", "the banks and records of several files into one .syx file", USAGE, Merge};
