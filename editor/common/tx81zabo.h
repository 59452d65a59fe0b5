// The about box.
#pragma once
#include "user.h"

BOOL ABOUT_DIAL(HWND hDlg, UINT mess, WPARAM wParam, LPARAM lParam);
