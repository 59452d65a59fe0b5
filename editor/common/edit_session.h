// An open editor's undo, redo, compare and Play: its pages, its history, and what its synth-bound controls tell it.
#pragma once
#include "edit_history.h"
#include "user.h"

// What an editor lets its history do with its record.
class EditedRecord {
public:
    // The whole record as the editor holds it now, the controls of its open
    // pages included; its records themselves are not changed.
    virtual void Take(RecordImage& image) = 0;
    // A value of a page that is closed now: into the record byte behind the
    // parameter, so that the page shows it when it opens again; false when no
    // record byte holds that parameter.
    virtual bool Store(int group, int param, char value) = 0;
    // Renews the titles of the open pages: what compare shows, a name put back.
    virtual void Retitle() = 0;
    // Puts a control's step back itself and sends its value, for a control
    // that stands for whichever entry its page shows now (a row of a
    // scrolled table); false (the default) leaves it to the session, which
    // moves the control on its page as the musician would, or stores the
    // value in the record and sends it when the page is closed.
    virtual bool PutStep(const ControlStep& step, WORD shown);

protected:
    ~EditedRecord() = default;
};

// An editor that takes whole records in (Receive, a bank's entry): what its
// history, compare and the bank list's audition do with them.
class WholeRecord : public EditedRecord {
public:
    // Puts a whole record into the editor's records and onto its open pages,
    // sends it to the instrument as one dump and renews the titles.
    virtual void Show(const RecordImage& image) = 0;
    // Sends a whole record to the instrument as one dump; shows nothing.
    virtual void Send(const RecordImage& image) = 0;

protected:
    ~WholeRecord() = default;
};

// Commands of the editors' "&Edit" menu and keys.
constexpr WORD CMD_UNDO = 640;       // Ctrl+Z
constexpr WORD CMD_REDO = 641;       // Ctrl+Y, Ctrl+Shift+Z
constexpr WORD CMD_COMPARE = 642;    // C, while no text field has the focus
constexpr WORD CMD_PLAY = 643;       // the menu's one-second note
constexpr WORD CMD_NOTE_ON = 644;    // the space bar pressed ...
constexpr WORD CMD_NOTE_OFF = 645;   // ... and released

enum class CompareOffer { Offered, NotOffered };

// An editor opens (its first page built, its record sent): a history of its
// own, in front of that of any editor it was opened from; the record as it
// is now is the one compare shows first. An editor of single values only
// (no whole record comes in while it is open) has no compare.
void OpenEditSession(WholeRecord& editor, CompareOffer compare);
void OpenEditSession(EditedRecord& editor);
// The editor closes: its history goes, a note still held ends (Play's and
// the on-screen keyboard's; the keyboard window stays open).
void CloseEditSession();
// A page of the editor opens or closes (page is the dialog template's name):
// its controls' moves go into the history, its keys and "&Edit" menu work.
// A step of a page that is closed puts its value into the record (Store).
void EditPageOpened(HWND hDlg, const char* page);
void EditPageClosed(HWND hDlg);

// The commands above and the on-screen keyboard's CMD_KEYBOARD (654, it
// opens beside the active editor); false for any other id (and nothing done).
bool EditCommand(WPARAM id);

// Whether the reference is shown (for the titles).
bool ShowsReference();
// " [Compare: original]" while the reference is shown, else "": what the titles add.
const char* CompareTitle();
// True while the history shows a name it put back in its field: the change
// of the field's text is then not the musician's typing.
bool PuttingTextBack();

// The record compare shows as the original, as it is now; false (image
// untouched) when the editor has no compare or none is open.
bool CompareReference(RecordImage& image);

// The record was sent whole ("Send"): it is the one to compare with from now on.
void RecordSent();
// Sends the record the editor holds now as one dump (the bank list's
// CANCEL after an audition); nothing for an editor of single values.
void SendEditedRecord();

// A command that may put a whole new record into the editor (Receive, an
// entry chosen from a bank): made at its start, it takes the record as it is;
// until it goes, what the refresh of the pages sends is not the musician's move.
class RecordChange {
public:
    RecordChange();
    ~RecordChange();
    RecordChange(const RecordChange&) = delete;
    RecordChange& operator=(const RecordChange&) = delete;
    // A new record came in: one step of the history, and the record to compare with.
    void Replaced();
    // The record was made anew in the editor (an invention, a chord set):
    // one step of the history; the record to compare with stays.
    void Edited();

private:
    RecordImage before_;
    bool open_;   // there was an editor to take it from
};

// What the synth-bound controls tell: a change the musician made on a
// page. The page and the user action are filled in here; a change made
// while the history puts things back, or on no open page, is not a step.
void ControlChanged(HWND hDlg, ControlStep step);
// The text of a name field changed while typed: its record bytes before and
// after (length of them); the parameters firstParam.. carry them.
void TextTyped(HWND hDlg, WORD ident, int group, char firstParam, const char* before, const char* after, int length);
// The name field lost the focus.
void TextLeft();
