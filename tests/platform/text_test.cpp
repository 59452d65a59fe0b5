// Tests of the text services: wsprintf's conversions and widths, and stepping through a string with AnsiPrev/AnsiNext.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "user.h"

namespace {

struct FormatCase {
    const char* expected;
    std::function<int(char*)> format;
};

TEST(Wsprintf, FormatsAsTheProgramWritesIt)
{
    const LONG negativeLong = -70000;
    const DWORD largeLong = 4000000000u;
    const int negative = -5;
    const UINT word = 0xBEEF;
    const FormatCase cases[] = {
        {"-5", [&](char* out) { return wsprintf(out, "%d", negative); }},
        {"  -5|", [&](char* out) { return wsprintf(out, "%4d|", negative); }},
        {"7   |", [](char* out) { return wsprintf(out, "%-4d|", 7); }},
        {"007", [](char* out) { return wsprintf(out, "%03d", 7); }},
        {"48879", [&](char* out) { return wsprintf(out, "%u", word); }},
        {"beef BEEF", [&](char* out) { return wsprintf(out, "%x %X", word, word); }},
        {"0a", [](char* out) { return wsprintf(out, "%02x", 10); }},
        {"[bank.vce]", [](char* out) { return wsprintf(out, "[%s]", "bank.vce"); }},
        {"  ab", [](char* out) { return wsprintf(out, "%4s", "ab"); }},
        {"v=A", [](char* out) { return wsprintf(out, "v=%c", 'A'); }},
        {"-70000", [&](char* out) { return wsprintf(out, "%ld", negativeLong); }},
        {"4000000000", [&](char* out) { return wsprintf(out, "%lu", largeLong); }},
        {"ee6b2800", [&](char* out) { return wsprintf(out, "%lx", largeLong); }},
        {"  -70000 1", [&](char* out) { return wsprintf(out, "%8ld %d", negativeLong, 1); }},
        {"100%", [](char* out) { return wsprintf(out, "100%%"); }},
    };
    for (const FormatCase& c : cases) {
        char out[64];
        std::memset(out, 'x', sizeof out);
        EXPECT_EQ(c.format(out), static_cast<int>(std::strlen(c.expected))) << c.expected;
        EXPECT_STREQ(out, c.expected);
    }
}

TEST(Wsprintf, StopsAtItsLimit)
{
    const std::string longText(2000, 'a');
    std::string out(2000, '\0');
    EXPECT_EQ(wsprintf(out.data(), "%s", longText.c_str()), 1024);
    EXPECT_EQ(std::strlen(out.c_str()), 1024u);
}

TEST(AnsiPrevNext, StepOneCharacterAndStopAtTheEnds)
{
    const char text[] = "ab";
    EXPECT_EQ(AnsiPrev(text, text + 2), text + 1);
    EXPECT_EQ(AnsiPrev(text, text + 1), text);
    EXPECT_EQ(AnsiPrev(text, text), text);   // never before the start
    EXPECT_EQ(AnsiNext(text), text + 1);
    EXPECT_EQ(AnsiNext(text + 2), text + 2);   // never past the terminator
}

} // namespace
