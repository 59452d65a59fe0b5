// Starting the program: the first and only instance of this process, its window shown normally, the busy cursor during long transfers, writes past a file-size limit failing.
#include "wexo_entry.h"

#include <csignal>

#include "ports.h"
#include "tx81z.h"

int WexoProgramEntry()
{
    static char commandLine[] = "";
    constexpr HINSTANCE THIS_INSTANCE = 1;
    // A file-size limit makes a write fail, so that the save reports it and
    // the file stays whole, instead of ending the program with edits unsaved.
    std::signal(SIGXFSZ, SIG_IGN);
    ShowBusyCursorDuringTransfers();
    return WINMAIN(THIS_INSTANCE, 0, commandLine, SW_SHOWNORMAL);
}
