// The voice bank list dialog: the 32 voices of the bank, the bank comment and the comment of each voice.
#include "tx81zrvd.h"

#include "tx81zbkv.h"

namespace voice_librarian {

VCED* vb0 = nullptr;
ACED* ab0 = nullptr;

}  // namespace voice_librarian

BOOL READVCEDLG(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam)
{
    return BankListDialog(voice_librarian::VOICE_LIBRARY, hDlg, message, wParam, lParam);
}
