// The help command: the help file's index, owned by the active window.
#include "help.h"

#include "user.h"

void Help() { WinHelp(GetActiveWindow(), "wexohelp.hlp", HELP_INDEX, 0); }
