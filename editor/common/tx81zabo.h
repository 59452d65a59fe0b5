// The about box: the program, the maker's notice and the version.
#pragma once
#include "user.h"

BOOL ABOUT_DIAL(HWND hDlg, UINT mess, WPARAM wParam, LPARAM lParam);
