// The plain text of any window, as windows, dialogs and controls handle it by default: WM_SETTEXT, WM_GETTEXT, WM_GETTEXTLENGTH.
#pragma once
#include "window_manager.h"

// Sets or reads the record's text (windows.cpp); 0 for any other message.
LRESULT TextMessage(WindowRecord& record, UINT msg, WPARAM wParam, LPARAM lParam);
