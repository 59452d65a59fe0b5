// Test helpers: bytes written as hex text ("F0 43 10 F7") or as characters, and joined.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

// "F0 43 10" -> {0xF0, 0x43, 0x10}; bytes are separated by blanks.
inline Bytes fromHex(std::string_view text)
{
    Bytes result;
    std::istringstream in{std::string(text)};
    std::string word;
    while (in >> word)
        result.push_back(static_cast<std::uint8_t>(std::stoul(word, nullptr, 16)));
    return result;
}

// The characters of a text as bytes.
inline Bytes textBytes(std::string_view text)
{
    return Bytes(text.begin(), text.end());
}

inline Bytes joined(std::initializer_list<Bytes> parts)
{
    Bytes result;
    for (const Bytes& part : parts)
        result.insert(result.end(), part.begin(), part.end());
    return result;
}
