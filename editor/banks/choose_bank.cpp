// Choosing the bank of a file of several that a librarian opens.
#include "choose_bank.h"

#include <cstdio>

#include "wcl.h"

namespace {

// The question is modal and asked by one librarian at a time.
const std::vector<std::string>* shownLines = nullptr;
std::string question;

BOOL Opening(HWND hDlg)
{
    SetDlgItemText(hDlg, ID_CHOOSE_BANK_TEXT, question.c_str());
    for (const std::string& line : *shownLines)
        SendDlgItemMessage(hDlg, ID_CHOOSE_BANK_LIST, LB_ADDSTRING, 0, line.c_str());
    SendDlgItemMessage(hDlg, ID_CHOOSE_BANK_LIST, LB_SETCURSEL, 0, 0);
    SetFocus(GetDlgItem(hDlg, ID_CHOOSE_BANK_LIST));
    return FALSE;   // the focus is set
}

void Chosen(HWND hDlg)
{
    const LONG line = SendDlgItemMessage(hDlg, ID_CHOOSE_BANK_LIST, LB_GETCURSEL, 0, 0);
    if (line >= 0)
        EndDialog(hDlg, static_cast<int>(line) + 1);
}

BOOL CHOOSEBANKDLG(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: return Opening(hDlg);
    case WM_COMMAND:
        switch (wParam) {
        case ID_CHOOSE_BANK_LIST:
            if (HIWORD(lParam) == LBN_DBLCLK)
                Chosen(hDlg);
            break;
        case IDOK: Chosen(hDlg); break;
        case IDCANCEL: EndDialog(hDlg, 0); break;
        default: break;
        }
        return TRUE;
    default: return FALSE;
    }
}

} // namespace

std::string ChoiceLine(int number, const std::string& firstName, const std::string& lastName)
{
    return "Bank " + std::to_string(number) + ": " + firstName + " ... " + lastName;
}

int ChooseBank(HWND owner, const char* fileName, const char* what, const std::vector<std::string>& lines)
{
    shownLines = &lines;
    question = std::string(fileName) + " holds " + std::to_string(lines.size()) + " banks of " + what
        + ". Which one opens?";
    ModalDialog dialog("CHOOSEBANK", CHOOSEBANKDLG, owner);
    shownLines = nullptr;
    return dialog.AskValue() >= 1 ? dialog.AskValue() - 1 : -1;   // -1 too when the dialog could not be made
}
