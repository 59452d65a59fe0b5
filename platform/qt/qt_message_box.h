// Message boxes on Qt: the classic box styles as QMessageBox buttons and icons.
#pragma once
#include "win16.h"

class QWidget;

// Shows the box over parent (nullptr: over no window) and returns the
// button chosen (IDOK, IDYES ...); a box closed without a button gives its
// Cancel, or its only button.
int ShowMessageBox(QWidget* parent, LPCSTR text, LPCSTR caption, UINT style);
