// Graying the menu commands whose dialogs this build does not have yet.
#include "notbuilt.h"

void GrayCommandsNotBuilt(HWND window)
{
    const HMENU menu = GetMenu(window);
    if (!menu)
        return;
    for (UINT id : COMMANDS_NOT_BUILT)
        EnableMenuItem(menu, id, MF_BYCOMMAND | MF_GRAYED);
}
