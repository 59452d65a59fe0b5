// One modal dialog run from its resource with a dialog procedure, and the result it ended with.
#pragma once
#include "user.h"

class ModalDialog {
public:
    // Runs the dialog to its end, owned by hWin (disabled meanwhile).
    ModalDialog(const char* DialogName, DialogProc dialfunc, HWND hWin);
    // 999 while the dialog runs; then the value given to EndDialog, or -1
    // when the dialog could not be created.
    short AskValue() const;

private:
    FARPROC lpDialog = nullptr;
    short RetCode = 999;
};
