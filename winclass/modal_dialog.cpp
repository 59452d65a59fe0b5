// Running one modal dialog and keeping its result.
#include "modal_dialog.h"

#include "frame.h"

ModalDialog::ModalDialog(const char* DialogName, DialogProc dialfunc, HWND hWin)
{
    RetCode = 999;
    lpDialog = MakeProcInstance(dialfunc, Main::hInstance);
    RetCode = static_cast<short>(DialogBox(Main::hInstance, DialogName, hWin, lpDialog));
    FreeProcInstance(lpDialog);
}

short ModalDialog::AskValue() const { return RetCode; }
