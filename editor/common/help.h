// The help command every editor's menu and the main window offer.
#pragma once

// Opens the help file's index, owned by the active window.
void Help();
