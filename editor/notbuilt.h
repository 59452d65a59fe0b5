// The menu commands whose dialogs this build does not have yet: grayed wherever their menus show.
#pragma once
#include "user.h"

// Each id leaves this list when its dialog is built (main menu: MT-260
// panel, performance editor, effect editor, system setup; editor menus:
// effect editor, system setup).
constexpr UINT COMMANDS_NOT_BUILT[] = {111, 131, 134, 139, 520, 522};

// Grays those commands in the window's menu bar (a window without one is left alone).
void GrayCommandsNotBuilt(HWND window);
