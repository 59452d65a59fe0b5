// wexo-tool split: every bank and record of a file into a file of its own, named from the input and the bank's number.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "tool_arguments.h"
#include "tool_files.h"
#include "tool_records.h"
#include "verb.h"

namespace {

constexpr std::string_view USAGE =
    "usage: wexo-tool split IN DIR [--force]\n"
    "\n"
    "Writes every bank and record of IN into a file of its own in DIR (made when\n"
    "missing): NAME-N.syx for IN's NAME and bank N as wexo-tool list numbers them,\n"
    "each the instrument's bulk dump (a voice with its ACED), the comments beside in\n"
    "NAME-N.syx.cmt; an effect bank, which has no dump, as NAME-N.EFF. Prints each\n"
    "file written. A file that is there already is replaced only with --force;\n"
    "nothing is written when any one would be refused.\n";

std::string StemOf(const std::string& path)
{
    std::string name = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
    const std::string::size_type dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0)
        name.resize(dot);
    return name;
}

bool MakeDirectory(const std::string& dir)
{
    struct stat info {};
    if (::stat(dir.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode))
            return true;
        FileError(dir, "It is not a directory.");
        return false;
    }
    if (::mkdir(dir.c_str(), 0777) != 0) {
        FileError(dir, std::string("It cannot be made (") + std::strerror(errno) + ").");
        return false;
    }
    return true;
}

struct Piece {
    std::string path;
    OutputBytes output;
    std::string kind;
};

int Split(const std::vector<std::string>& arguments)
{
    const ToolArguments parsed = ParseToolArguments(arguments, {{"--force"}, {}});
    if (!parsed.problem.empty())
        return UsageError("split", parsed.problem, USAGE);
    if (parsed.words.size() != 2)
        return UsageError("split", "it takes IN and DIR", USAGE);
    const std::string& in = parsed.words[0];
    const std::string& dir = parsed.words[1];
    const bool force = parsed.Has("--force");
    const std::optional<ToolInput> input = ReadInput(in);
    if (!input)
        return TOOL_FILE_FAILED;
    if (const FoundRecord* wrong = WrongChecksum(*input))
        return ChecksumError(*input, *wrong);
    std::vector<Piece> pieces;
    for (const FoundRecord& record : input->contents.records) {
        const OutputForm form = FormHolds(OutputForm::SysEx, record) ? OutputForm::SysEx : OutputForm::EffectBankFile;
        Piece piece{dir + "/" + StemOf(in) + "-" + std::to_string(RecordNumber(*input, record)) + ExtensionOf(form),
                    OutputOf(record, form), KindWords(record.kind)};
        if (!piece.output.problem.empty())
            return FileError(in, piece.output.problem);
        pieces.push_back(std::move(piece));
    }
    if (!MakeDirectory(dir))
        return TOOL_FILE_FAILED;
    struct stat info {};
    for (const Piece& piece : pieces) {
        for (const std::string& path : {piece.path, piece.output.commentsBeside ? CommentFileOf(piece.path) : std::string()})
            if (!force && !path.empty() && ::lstat(path.c_str(), &info) == 0)
                return FileError(path, "It exists already: --force replaces it.");
    }
    for (const Piece& piece : pieces) {
        if (!WriteOutputs(piece.path, piece.output, force))
            return TOOL_FILE_FAILED;
        std::printf("%s: %s\n", piece.path.c_str(), piece.kind.c_str());
    }
    return TOOL_DONE;
}

} // namespace

extern const Verb SPLIT_VERB;
const Verb SPLIT_VERB{"split", "every bank and record of a file into a file of its own", USAGE, Split};
