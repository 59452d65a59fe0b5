// Reading a script line: words, numbers, \xHH bytes, names regardless of case.
#include "script_words.h"

#include <charconv>

#include "letter_case.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    const char lower = LowerCase(c);
    if (lower >= 'a' && lower <= 'f')
        return lower - 'a' + 10;
    return -1;
}

} // namespace

ScriptWords::ScriptWords(std::string_view line) : line_(line) {}

std::string_view ScriptWords::next()
{
    while (at_ < line_.size() && IsBlank(line_[at_]))
        ++at_;
    const std::size_t start = at_;
    while (at_ < line_.size() && !IsBlank(line_[at_]))
        ++at_;
    return line_.substr(start, at_ - start);
}

std::string_view ScriptWords::rest() const
{
    return at_ + 1 < line_.size() ? line_.substr(at_ + 1) : std::string_view{};
}

bool ScriptWords::atEnd() const
{
    for (std::size_t k = at_; k < line_.size(); ++k) {
        if (!IsBlank(line_[k]))
            return false;
    }
    return true;
}

std::optional<int> ParseNumber(std::string_view word)
{
    int value = 0;
    const char* end = word.data() + word.size();
    const auto [stop, error] = std::from_chars(word.data(), end, value);
    if (word.empty() || error != std::errc{} || stop != end)
        return std::nullopt;
    return value;
}

std::string DecodeBytes(std::string_view text)
{
    std::string bytes;
    for (std::size_t k = 0; k < text.size(); ++k) {
        if (text[k] == '\\' && k + 3 < text.size() && (text[k + 1] == 'x' || text[k + 1] == 'X')) {
            const int high = HexDigit(text[k + 2]);
            const int low = HexDigit(text[k + 3]);
            if (high >= 0 && low >= 0) {
                bytes += static_cast<char>(high * 16 + low);
                k += 3;
                continue;
            }
        }
        bytes += text[k];
    }
    return bytes;
}

bool SameWord(std::string_view a, std::string_view b)
{
    return SameTextIgnoringCase(a, b);
}
