// MessageBox: a box with a caption, a text, an icon and buttons, returning the button chosen.
#pragma once
#include "win16.h"

// wType: one of MB_OK .. MB_RETRYCANCEL or'ed with an MB_ICON... style. A
// null text or caption shows as empty ("Error" for a null caption, as the classic one).
int MessageBox(HWND hWndParent, LPCSTR lpText, LPCSTR lpCaption, UINT wType);

