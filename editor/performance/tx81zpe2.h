// Performance editor page 2: each instrument's key range and note shift, edited live on the current performance.
#pragma once
#include "tx81zpc2.h"
#include "user.h"

namespace performance {

extern PerfPage2* p2;   // page 2's controls while the page is open, null otherwise

}  // namespace performance

// Built from p when it opens; every choice is sent at once, and the choices
// go into p when it closes ("Page 1", Enter, Escape or the window's Close).
BOOL PERF_PAGE2(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);

// While page 2 is open (else nothing): its lists into the record; p shown
// on it and its title renewed; its title renewed (what compare shows).
void TakePerfOfPage2(PCED* record);
void ShowPerfOnPage2();
void RetitlePerfPage2();
