// Starting the program: the first and only instance of this process, its window shown normally.
#include "wexo_entry.h"

#include "wcl.h"

int WexoProgramEntry()
{
    static char commandLine[] = "";
    constexpr HINSTANCE THIS_INSTANCE = 1;
    return WINMAIN(THIS_INSTANCE, 0, commandLine, SW_SHOWNORMAL);
}
