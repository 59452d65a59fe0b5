// A verb of wexo-tool: its name, what it does in one line, its usage, and the function that does it.
#pragma once
#include <string>
#include <string_view>
#include <vector>

// What a verb ends with: the program's exit code.
enum ToolExit {
    TOOL_DONE = 0,         // everything asked for was done
    TOOL_FILE_FAILED = 1,  // a file could not be used (read, understood or written)
    TOOL_USAGE = 2,        // the command line asks for something the verb does not take
};

struct Verb {
    std::string_view name;      // "list"
    std::string_view summary;   // one line for wexo-tool --help
    std::string_view usage;     // what wexo-tool VERB --help prints: "usage: wexo-tool list FILE...\n..."
    // Runs the verb on its arguments (the words after the verb's name);
    // output on stdout, a line per problem on stderr naming the file and the
    // reason; returns a ToolExit.
    int (*Run)(const std::vector<std::string>& arguments);
};

// Every verb, in the order wexo-tool --help lists them.
std::vector<const Verb*> ToolVerbs();
