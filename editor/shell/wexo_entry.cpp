// Starting the program: the first and only instance of this process, its window shown normally, the busy cursor during long transfers.
#include "wexo_entry.h"

#include "ports.h"
#include "tx81z.h"

int WexoProgramEntry()
{
    static char commandLine[] = "";
    constexpr HINSTANCE THIS_INSTANCE = 1;
    ShowBusyCursorDuringTransfers();
    return WINMAIN(THIS_INSTANCE, 0, commandLine, SW_SHOWNORMAL);
}
