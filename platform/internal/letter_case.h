// Letter case of the program's texts: names matched and sorted without regard to case, edit boxes in capitals.
#pragma once
#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

// Every byte goes to tolower and toupper as an unsigned char: Latin-1 text
// typed on the screen (bytes 0x80 and up) would be a negative char, which
// the C library does not take. Bytes compare as unsigned char too, as
// std::string does.
// Header-only, so that the generated file of the built-in resources can use it as well.

inline char LowerCase(char c)
{
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

inline char UpperCase(char c)
{
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

inline std::string LowerCase(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) { return LowerCase(c); });
    return lower;
}

inline std::string UpperCase(std::string_view text)
{
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(), [](char c) { return UpperCase(c); });
    return upper;
}

inline bool SameLetterIgnoringCase(char a, char b)
{
    return LowerCase(a) == LowerCase(b);
}

inline bool SameTextIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), SameLetterIgnoringCase);
}

inline bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && SameTextIgnoringCase(text.substr(0, prefix.size()), prefix);
}

// Sorting order: a before b when a comes first with case ignored.
inline bool LessIgnoringCase(std::string_view a, std::string_view b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(LowerCase(x)) < static_cast<unsigned char>(LowerCase(y));
    });
}
