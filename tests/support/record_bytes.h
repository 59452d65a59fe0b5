// Test helpers for records as bytes: their bytes, a record filled with one byte, byte-wise comparison, hex text.
#pragma once
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using Bytes = std::vector<unsigned char>;

template <typename Record>
Bytes BytesOf(const Record& record)
{
    Bytes image(sizeof record);
    std::memcpy(image.data(), &record, sizeof record);
    return image;
}

template <typename Record>
Record Filled(unsigned char byte)
{
    Record record;
    std::memset(&record, byte, sizeof record);
    return record;
}

template <typename Record>
bool SameBytes(const Record& a, const Record& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// "00 7f 43": lower-case hex bytes separated by blanks.
inline std::string Hex(const Bytes& bytes)
{
    std::string text;
    char two[3];
    for (unsigned char byte : bytes) {
        std::snprintf(two, sizeof two, "%02x", byte);
        text += text.empty() ? "" : " ";
        text += two;
    }
    return text;
}
