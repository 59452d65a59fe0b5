// Menu bars shown from the layer's menus: popups, separators, grayed and checked items, items at the right end.
#pragma once
#include "win16.h"

class QMenuBar;

// Replaces what the bars show by the menu of window (0: none). Items from
// the first right-aligned one on go into right, the others into left; a
// command chosen posts UserMenu(window, id).
void ShowMenuBar(HWND window, HMENU menu, QMenuBar& left, QMenuBar& right);
