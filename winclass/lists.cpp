// List and drop-down boxes from fixed tables of texts.
#include "lists.h"

WORD FlushListBoxesAtDelete = 0;

namespace {

void Fill(HWND hDlg, WORD ident, UINT addMessage, StringTable strings)
{
    for (int k = 0; strings && strings[k]; ++k)
        SendDlgItemMessage(hDlg, ident, addMessage, 0, strings[k]);
}

void Empty(HWND hDlg, WORD ident, UINT deleteMessage)
{
    if (FlushListBoxesAtDelete)
        return;
    while (SendDlgItemMessage(hDlg, ident, deleteMessage, 0, 0) > 0) {
    }
}

} // namespace

FixedListBox::FixedListBox(WORD Init_hDlg, WORD Init_ident, StringTable strings, WORD Init_index)
{
    hDlg = Init_hDlg;
    ident = Init_ident;
    Fill(hDlg, ident, LB_ADDSTRING, strings);
    SetValue(Init_index);
}

FixedListBox::~FixedListBox() { Empty(hDlg, ident, LB_DELETESTRING); }

short FixedListBox::AskValue() const { return static_cast<short>(SendDlgItemMessage(hDlg, ident, LB_GETCURSEL, 0, 0)); }

void FixedListBox::SetValue(WORD Init_index) { SendDlgItemMessage(hDlg, ident, LB_SETCURSEL, Init_index, 0); }

FixedComboBox::FixedComboBox(WORD Init_hDlg, WORD Init_ident, StringTable strings, WORD Init_index)
{
    hDlg = Init_hDlg;
    ident = Init_ident;
    Fill(hDlg, ident, CB_ADDSTRING, strings);
    SetValue(Init_index);
}

FixedComboBox::~FixedComboBox() { Empty(hDlg, ident, CB_DELETESTRING); }

short FixedComboBox::AskValue() const { return static_cast<short>(SendDlgItemMessage(hDlg, ident, CB_GETCURSEL, 0, 0)); }

void FixedComboBox::SetValue(WORD Init_index) { SendDlgItemMessage(hDlg, ident, CB_SETCURSEL, Init_index, 0); }
