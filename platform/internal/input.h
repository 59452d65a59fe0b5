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
// Tab (Shift+Tab: backward) in a dialog: the focus goes to the next control
// that takes it, in the order of the dialog's template, round at the end.
void UserTab(HWND dialog, bool backward);
// The keys of a slider: Left and Down lower it a step, Right and Up raise
// it, Page Down and Page Up by a page, Home and End take it to its lowest
// and highest value, whichever way it stands.
bool IsSliderKey(WPARAM key);
// Such a key pressed (pressed: true, again for each repeat while it is
// held) or let go on a scroll bar: the bar's scroll code for each press, and
// SB_ENDSCROLL when the key goes up, as a click on an arrow gives them.
// False, posting nothing, for any other key or window.
bool UserSliderKey(HWND bar, WPARAM key, bool pressed);
// The mouse wheel turned over a control, in notches (up: > 0). A slider
// moves a step a notch, up raising it; a combo box turns only while it has
// the focus; any other control takes no notice.
void UserWheel(HWND control, int notches);
// The close box of a window.
void UserClose(HWND window);
// A menu command of a window's menu bar; false when the item is missing or grayed.
bool UserMenu(HWND window, UINT id);
// The right mouse button in a window's client area.
void UserRightClick(HWND window, int x, int y);
// The left mouse button in a window's client area, at (x, y) in its pixels:
// pressed (WM_LBUTTONDOWN), moved while held (WM_MOUSEMOVE) and let go
// (WM_LBUTTONUP), each posted as that message; any other message is not posted.
void UserMouse(HWND window, UINT message, int x, int y);
