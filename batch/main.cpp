// wexo-tool: the bank files from the command line, one verb a run.
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "qt_sheet_pdf.h"
#include "tool_arguments.h"
#include "verb.h"

namespace {

void PrintUsage(std::FILE* out)
{
    std::fputs("usage: wexo-tool VERB [ARGUMENTS...]\n"
               "       wexo-tool VERB --help     what the verb takes\n"
               "\n"
               "Looks into, converts and prints the TX81Z's bank files and dumps, reading and\n"
               "writing them as Wexo does. Exit code 0 when all was done, 1 when a file could\n"
               "not be used (each on standard error with the reason), 2 on a usage error.\n"
               "\n"
               "Verbs:\n",
               out);
    for (const Verb* verb : ToolVerbs())
        std::fprintf(out, "  %-10.*s %.*s\n", static_cast<int>(verb->name.size()), verb->name.data(),
                     static_cast<int>(verb->summary.size()), verb->summary.data());
}

const Verb* FindVerb(const std::string& name)
{
    for (const Verb* verb : ToolVerbs())
        if (verb->name == name)
            return verb;
    return nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    // A file-size limit makes a write fail with its message instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    // The sheets' PDF is drawn by Qt, on its offscreen platform, when one is asked for.
    const QtSheetPdf pdf;
    const std::vector<std::string> words(argv + 1, argv + argc);
    if (words.size() == 1 && (words[0] == "--help" || words[0] == "-h")) {
        PrintUsage(stdout);
        return TOOL_DONE;
    }
    if (words.empty()) {
        PrintUsage(stderr);
        return TOOL_USAGE;
    }
    const Verb* verb = FindVerb(words[0]);
    if (verb == nullptr) {
        std::fprintf(stderr, "wexo-tool: unknown verb '%s'\n", words[0].c_str());
        PrintUsage(stderr);
        return TOOL_USAGE;
    }
    const std::vector<std::string> arguments(words.begin() + 1, words.end());
    if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h")) {
        std::fputs(std::string(verb->usage).c_str(), stdout);
        return TOOL_DONE;
    }
    return verb->Run(arguments);
}
