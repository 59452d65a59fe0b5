// The dialogs' own keys on Qt: key presses and releases taken before the widget with the focus gets them.
#pragma once

class QCoreApplication;

// Watches every key event of the application: a key in a program's dialog
// that the dialog's table names goes to the layer (UserDialogKey) and not
// to the focused widget. Installed once; later calls do nothing.
void WatchDialogKeys(QCoreApplication& application);
