// The bank list dialog "ReadVceDlg" for any librarian: the 32 entries of the bank, the bank comment and the comment of each entry.
#include <cstdio>
#include <cstring>
#include <iterator>

#include "bank_library.h"
#include "dialog_keys.h"
#include "edit_session.h"
#include "play_note.h"
#include "tx81zcmt.h"
#include "wcl.h"

namespace {

constexpr int ID_ENTRIES = 101;
constexpr int ID_BANK_COMMENT = 102;
constexpr int ID_ENTRY_COMMENT = 103;
constexpr int ID_LIST_LABEL = 600;
constexpr int ID_ENTRY_COMMENT_LABEL = 601;
constexpr int ID_PLAY = 602;
constexpr int ENTRY_SIZE = 16;   // "%2d: %-10.10s": 16 characters

// The space bar sounds the entry while it is held, as on the editors' pages;
// in a comment field it types a blank.
constexpr ACCEL LIST_KEYS[] = {
    {FVIRTKEY | FNOTINTEXT, VK_SPACE, CMD_NOTE_ON},
    {FVIRTKEY | FNOTINTEXT | FRELEASE, VK_SPACE, CMD_NOTE_OFF},
};

// The bank list is modal and never opens another, so one set of state serves
// every librarian.
FixedListBox* list = nullptr;
int old_sel = 0;   // the entry whose comment field 103 shows
int auditioned = -1;   // the entry last sent to the edit buffer, -1 while none was

bool IsEntry(int ix) { return ix >= 0 && ix < BANK_ENTRIES; }

// Field text into a comment: at most 79 characters are read.
void KeepField(Comment32* cmt, HWND hDlg, int id, int entry)
{
    char text[COMMENT_LENGTH];
    GetDlgItemText(hDlg, id, text, sizeof text);
    if (entry < 0)
        cmt->PutBankComment(text);
    else
        cmt->PutElemComment(entry, text);
}

BOOL Opening(const BankLibrary& library, HWND hDlg)
{
    FlushListBoxesAtDelete = 0;
    if (library.listLabel)
        SetDlgItemText(hDlg, ID_LIST_LABEL, library.listLabel);
    if (library.entryCommentLabel)
        SetDlgItemText(hDlg, ID_ENTRY_COMMENT_LABEL, library.entryCommentLabel);
    char entries[BANK_ENTRIES][ENTRY_SIZE + 1];
    const char* table[BANK_ENTRIES + 1];
    for (int i = 0; i < BANK_ENTRIES; ++i) {
        wsprintf(entries[i], "%2d: %-10.10s", i + 1, library.EntryName(i));
        table[i] = entries[i];
    }
    table[BANK_ENTRIES] = nullptr;
    list = new FixedListBox(hDlg, ID_ENTRIES, table, 0);
    const int current = *library.current;
    if (IsEntry(current))
        list->SetValue(static_cast<WORD>(current));
    if (Comment32* cmt = *library.comments) {
        SetDlgItemText(hDlg, ID_BANK_COMMENT, cmt->GetBankComment());
        SetDlgItemText(hDlg, ID_ENTRY_COMMENT, cmt->GetElemComment(current));
    }
    old_sel = current;
    auditioned = -1;
    SetDialogKeys(hDlg, LIST_KEYS, static_cast<int>(std::size(LIST_KEYS)));
    return TRUE;
}

// The entry selected is heard at once; selecting it again sends nothing more.
void Audition(const BankLibrary& library, int entry)
{
    if (!library.Audition || !IsEntry(entry) || entry == auditioned)
        return;
    library.Audition(entry);
    auditioned = entry;
}

void SelectionChanged(const BankLibrary& library, HWND hDlg)
{
    Audition(library, list->AskValue());
    Comment32* cmt = *library.comments;
    if (!cmt)
        return;
    if (IsEntry(old_sel))
        KeepField(cmt, hDlg, ID_ENTRY_COMMENT, old_sel);
    old_sel = list->AskValue();
    SetDlgItemText(hDlg, ID_ENTRY_COMMENT, cmt->GetElemComment(old_sel));
}

// Play and the space bar: the entry chosen is heard first (when it was not
// yet), so that the note sounds the entry just auditioned.
void Sound(const BankLibrary& library, WPARAM command)
{
    if (command != CMD_NOTE_OFF && list)
        Audition(library, list->AskValue());
    EditCommand(command == ID_PLAY ? CMD_PLAY : command);
}

// Words typed into a comment field of a bank that has no comments (none
// loaded, or released by Close Bank) give it empty ones to hold them.
void CommentTyped(const BankLibrary& library)
{
    if (*library.comments)
        return;
    AllocComment(library);
    if (*library.fileName)
        (*library.comments)->SetFileName(library.fileName, library.size);
}

// The two fields into the comments: the bank's, and that of the entry field 103 shows.
void KeepComments(const BankLibrary& library, HWND hDlg, int entry)
{
    Comment32* cmt = *library.comments;
    if (!cmt)
        return;
    KeepField(cmt, hDlg, ID_BANK_COMMENT, -1);
    if (IsEntry(entry))
        KeepField(cmt, hDlg, ID_ENTRY_COMMENT, entry);
}

void Closing(HWND hDlg, int result)
{
    SetDialogKeys(hDlg, nullptr, 0);
    NoteOff();
    EndDialog(hDlg, result);
    FlushListBoxesAtDelete = 1;
    delete list;
    list = nullptr;
    FlushListBoxesAtDelete = 0;
}

// CANCEL: what the editor had on the instrument goes back there. Cancel is
// for the entry auditioned, not for the words typed: the comments stay.
void Cancelled(const BankLibrary& library, HWND hDlg)
{
    KeepComments(library, hDlg, old_sel);
    if (auditioned >= 0 && library.SendBack)
        library.SendBack();
    Closing(hDlg, 2);
}

void Confirmed(const BankLibrary& library, HWND hDlg)
{
    const int chosen = list->AskValue();
    if (IsEntry(chosen))
        *library.current = chosen;
    const int current = *library.current;
    if (IsEntry(current))
        library.Unpack(current);
    KeepComments(library, hDlg, current);
    Closing(hDlg, 1);
}

}  // namespace

BOOL BankListDialog(const BankLibrary& library, HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: return Opening(library, hDlg);
    case WM_COMMAND:
        switch (wParam) {
        case ID_ENTRIES:
            if (HIWORD(lParam) == LBN_SELCHANGE && list)
                SelectionChanged(library, hDlg);
            else if (HIWORD(lParam) == LBN_DBLCLK && list)
                Confirmed(library, hDlg);
            break;
        case ID_BANK_COMMENT:
        case ID_ENTRY_COMMENT:
            if (HIWORD(lParam) == EN_CHANGE && list)
                CommentTyped(library);
            break;
        case IDOK:
            if (list)
                Confirmed(library, hDlg);
            break;
        case IDCANCEL: Cancelled(library, hDlg); break;
        case ID_PLAY:
        case CMD_NOTE_ON:
        case CMD_NOTE_OFF: Sound(library, wParam); break;
        default: break;
        }
        return TRUE;
    default:
        return FALSE;
    }
}

// Comments typed into the list change the bank as a stored entry does.
int RunBankList(const BankLibrary& library, HWND hDlg)
{
    Comment32* cmt = *library.comments;
    COMMENT32 before{};
    if (cmt)
        before = cmt->Record();
    ModalDialog dialog("ReadVceDlg", library.ListDialog, hDlg);
    cmt = *library.comments;
    if (cmt && std::memcmp(&before, &cmt->Record(), sizeof before) != 0)
        BankChanged(library);
    return dialog.AskValue();
}
