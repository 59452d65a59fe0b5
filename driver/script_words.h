// Reading a script line: its words, numbers, names from tables, and the text of a type line with its \xHH bytes.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The words of one line, taken one by one; the rest of the line for a text.
class ScriptWords {
public:
    explicit ScriptWords(std::string_view line);
    // The next word (separated by blanks or tabs); empty when none is left.
    std::string_view next();
    // Everything after the one blank that follows the last word taken, as
    // written; empty when nothing follows.
    std::string_view rest() const;
    bool atEnd() const;

private:
    std::string_view line_;
    std::size_t at_ = 0;
};

// A decimal integer, optionally negative; nothing for any other word (also
// for one out of the range of int).
std::optional<int> ParseNumber(std::string_view word);
// The text with each \xHH (two hex digits) turned into that byte; any other
// backslash stays as it is.
std::string DecodeBytes(std::string_view text);
// Equal words, regardless of case.
bool SameWord(std::string_view a, std::string_view b);

// One entry of a table of names, found regardless of case.
template <typename Value>
struct Named {
    std::string_view name;
    Value value;
};

// The value of the entry named word; nothing when the table has no such name.
template <typename Value, std::size_t N>
std::optional<Value> Lookup(const Named<Value> (&table)[N], std::string_view word)
{
    for (const Named<Value>& entry : table) {
        if (SameWord(entry.name, word))
            return entry.value;
    }
    return std::nullopt;
}

// The names of a table separated by '|', for error messages.
template <typename Value, std::size_t N>
std::string NamesOf(const Named<Value> (&table)[N])
{
    std::string names;
    for (const Named<Value>& entry : table) {
        if (!names.empty())
            names += '|';
        names += entry.name;
    }
    return names;
}
