// What the voice and performance sheets share: the printer destination of the profile, saying when a sheet did not get there, and table entries.
#pragma once
#include <cstddef>
#include <cstdio>
#include <string>

// The Printer destination of the profile ("LPT1" when none is set), opened
// for one sheet. A destination that cannot be opened shows "Cannot print to "
// and its name.
class Printout {
public:
    Printout();
    // Ends the sheet; when some of it did not reach the destination (a full
    // disk, the print queue refusing it), "Cannot print to " and its name is
    // shown, once.
    ~Printout();
    Printout(const Printout&) = delete;
    Printout& operator=(const Printout&) = delete;

    bool IsOpen() const;
    // Writes text; each "\n" goes out as a carriage return and line feed.
    // Nothing is written when the destination is not open.
    void Text(const char* text);

private:
    char destination_[128];
    int handle_;
};

// A table entry for a sheet's column, or the value as a number when it lies
// outside the table, as it does in a damaged record. The values are a record's
// bytes, so number needs room for 5 characters and the terminator ("-128").
constexpr int ENTRY_NUMBER_SIZE = 6;

template <std::size_t N>
const char* Entry(const char* const (&table)[N], int value, char* number)
{
    if (value >= 0 && value < static_cast<int>(N))
        return table[value];
    std::snprintf(number, ENTRY_NUMBER_SIZE, "%d", value);
    return number;
}

// A record's name (its size characters, such as a voice's ten) as the title
// of its sheet: up to a 0 byte, without the spaces that pad it.
std::string SheetTitle(const char* name, std::size_t size);
