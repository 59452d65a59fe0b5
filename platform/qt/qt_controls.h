// The widgets of the layer's controls: each shows its control's record and reports the user's actions as input.
#pragma once
#include "window_manager.h"

class QWidget;

// A new widget for the control, a child of parent (the client area of the
// control's dialog), showing the record; nullptr for a kind it cannot show.
QWidget* CreateControlWidget(const WindowRecord& control, QWidget* parent);

// Puts what changed in the control's record into its widget, with the
// widget's signals blocked: setting a control from the program is never
// taken for the user's doing.
void ShowControl(QWidget& widget, const WindowRecord& control, WindowManager::Change what);
