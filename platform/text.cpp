// Text services: wsprintf and stepping through characters.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "user.h"

namespace {

// The program's "l" marks a LONG or DWORD argument, 32 bits: an int here,
// not a long. The format without it reads each argument at its real width.
std::string NativeFormat(const char* format)
{
    static_assert(sizeof(LONG) == sizeof(int));
    std::string native;
    for (const char* at = format; *at; ++at) {
        native += *at;
        if (*at != '%')
            continue;
        ++at;
        while (*at && std::strchr("-+ #0123456789.", *at))
            native += *at++;
        while (*at == 'l')
            ++at;
        if (!*at)
            break;
        native += *at;
    }
    return native;
}

} // namespace

int wsprintf(LPSTR lpOut, LPCSTR lpFmt, ...)
{
    constexpr std::size_t LIMIT = 1024;
    if (!lpOut || !lpFmt)
        return 0;
    char formatted[LIMIT + 1];
    va_list arguments;
    va_start(arguments, lpFmt);
    const int wanted = std::vsnprintf(formatted, sizeof formatted, NativeFormat(lpFmt).c_str(), arguments);
    va_end(arguments);
    if (wanted < 0) {
        lpOut[0] = '\0';
        return 0;
    }
    const std::size_t count = std::strlen(formatted);
    std::memcpy(lpOut, formatted, count + 1);
    return static_cast<int>(count);
}

LPSTR AnsiPrev(LPCSTR lpchStart, LPCSTR lpchCurrentChar)
{
    return const_cast<LPSTR>(lpchCurrentChar > lpchStart ? lpchCurrentChar - 1 : lpchStart);
}

LPSTR AnsiNext(LPCSTR lpchCurrentChar)
{
    return const_cast<LPSTR>(*lpchCurrentChar ? lpchCurrentChar + 1 : lpchCurrentChar);
}
