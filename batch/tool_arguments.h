// The command line of a wexo-tool verb: its options with and without values, and the words left.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The options a verb takes: those that stand alone (--force) and those that
// take the next word as their value (--bank N, -o OUT).
struct VerbOptions {
    std::vector<std::string_view> flags;
    std::vector<std::string_view> valued;
};

struct ToolArguments {
    std::vector<std::string> words;                              // the words that are no option, in order
    std::vector<std::pair<std::string, std::string>> options;   // each option given, with its value ("" for a flag)
    std::string problem;                                         // why the line was not taken; empty when it was

    bool Has(std::string_view option) const;
    // The value of the option; nullopt when it was not given.
    std::optional<std::string> Value(std::string_view option) const;
    // The value as a whole number within low..high; nullopt when not given
    // or not such a number (then problem says which).
    std::optional<int> Number(std::string_view option, int low, int high);
};

// Splits the verb's arguments. An option it does not know, a valued option
// at the end of the line without its value, or an option given twice sets
// problem. "--" ends the options: every word after it is a word.
ToolArguments ParseToolArguments(const std::vector<std::string>& arguments, const VerbOptions& accepted);

// Prints "wexo-tool VERB: PROBLEM" and the verb's usage on stderr; returns TOOL_USAGE.
int UsageError(std::string_view verb, std::string_view problem, std::string_view usage);
// Prints "wexo-tool: FILE: REASON" on stderr; returns TOOL_FILE_FAILED.
int FileError(std::string_view file, std::string_view reason);
