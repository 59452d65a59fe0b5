// Splitting a verb's command line into options and words, and saying what is wrong with it.
#include "tool_arguments.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "verb.h"

namespace {

bool Contains(const std::vector<std::string_view>& list, std::string_view word)
{
    return std::find(list.begin(), list.end(), word) != list.end();
}

} // namespace

bool ToolArguments::Has(std::string_view option) const
{
    return std::any_of(options.begin(), options.end(), [option](const auto& given) { return given.first == option; });
}

std::optional<std::string> ToolArguments::Value(std::string_view option) const
{
    for (const auto& [name, value] : options)
        if (name == option)
            return value;
    return std::nullopt;
}

std::optional<int> ToolArguments::Number(std::string_view option, int low, int high)
{
    const std::optional<std::string> text = Value(option);
    if (!text)
        return std::nullopt;
    int number = 0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), number);
    if (error != std::errc() || end != text->data() + text->size() || number < low || number > high) {
        problem = std::string(option) + " takes a number from " + std::to_string(low) + " to " + std::to_string(high)
            + ", not '" + *text + "'";
        return std::nullopt;
    }
    return number;
}

ToolArguments ParseToolArguments(const std::vector<std::string>& arguments, const VerbOptions& accepted)
{
    ToolArguments parsed;
    bool optionsEnded = false;
    for (std::size_t k = 0; k < arguments.size(); ++k) {
        const std::string& word = arguments[k];
        if (optionsEnded || word.size() < 2 || word[0] != '-') {
            parsed.words.push_back(word);
            continue;
        }
        if (word == "--") {
            optionsEnded = true;
            continue;
        }
        if (parsed.Has(word)) {
            parsed.problem = word + " is given twice";
            return parsed;
        }
        if (Contains(accepted.flags, word)) {
            parsed.options.emplace_back(word, "");
        } else if (Contains(accepted.valued, word)) {
            if (k + 1 == arguments.size()) {
                parsed.problem = word + " needs a value";
                return parsed;
            }
            parsed.options.emplace_back(word, arguments[++k]);
        } else {
            parsed.problem = "unknown option " + word;
            return parsed;
        }
    }
    return parsed;
}

int UsageError(std::string_view verb, std::string_view problem, std::string_view usage)
{
    std::fprintf(stderr, "wexo-tool %.*s: %.*s\n%.*s", static_cast<int>(verb.size()), verb.data(),
                 static_cast<int>(problem.size()), problem.data(), static_cast<int>(usage.size()), usage.data());
    return TOOL_USAGE;
}

int FileError(std::string_view file, std::string_view reason)
{
    std::fprintf(stderr, "wexo-tool: %.*s: %.*s\n", static_cast<int>(file.size()), file.data(),
                 static_cast<int>(reason.size()), reason.data());
    return TOOL_FILE_FAILED;
}
