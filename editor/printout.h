// What the voice and performance sheets share: the printer destination of the profile, and saying when a sheet did not get there.
#pragma once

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
