// User input as the backends and the script driver bring it: each call posts what the program's loop acts on later.
#pragma once
#include <string>

#include "win16.h"

// A click on a button, check box or radio button.
void UserClick(HWND control);
// One scroll-bar action: SB_LINEUP .. SB_ENDSCROLL, with the thumb position.
void UserScroll(HWND scrollBar, WPARAM code, int position);
// The user picks a line of a list or combo box (a double click in a list box).
void UserSelect(HWND box, int line, bool doubleClick);
// The user opens (true) or closes the list of a combo box.
void UserDropDown(HWND combo, bool shown);
// One change of an edit box's text made by the user: the whole new text.
void UserType(HWND edit, const std::string& text);
void UserFocus(HWND window);
// Enter or Escape in a dialog.
void UserKey(HWND dialog, WPARAM key);
// The close box of a window.
void UserClose(HWND window);
// A menu command of a window's menu bar; false when the item is missing or grayed.
bool UserMenu(HWND window, UINT id);
// The right mouse button in a window's client area.
void UserRightClick(HWND window, int x, int y);
