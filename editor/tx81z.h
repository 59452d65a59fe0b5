// The main window's services to the editors: the help command.
#pragma once

// Opens the help file's index, owned by the active window.
void Help();
