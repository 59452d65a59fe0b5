// The table behind FarPointer: tokens for the pointers that messages carry, each alive while the send that made it runs.
#pragma once
#include <cstddef>

// The most tokens alive at once. A token lives until the send that was
// running when it was made returns, so the live ones are those of the sends
// under way that carry a pointer, nested as deep as the program's handlers
// nest them: two in the program's own runs (a text set, whose EN_CHANGE
// handler reads the text back). More than this many means a runaway, and
// FarPointer stops the program with a message on standard error rather than
// reuse a live token.
constexpr std::size_t LIVE_FAR_POINTERS = 64;

// Tokens made while an object of this class lives are let go when it goes:
// SendMessage holds one for every message, and so do the calls that make a
// token for the message they send (SetWindowText, SendDlgItemMessage with a
// text, CreateWindow ...). A token made outside any of them lives on.
class FarPointerScope {
public:
    FarPointerScope();
    ~FarPointerScope();
    FarPointerScope(const FarPointerScope&) = delete;
    FarPointerScope& operator=(const FarPointerScope&) = delete;

private:
    std::size_t mark_;
};

// The tokens alive now (tests).
std::size_t LiveFarPointers();
