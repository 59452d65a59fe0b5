// The open editors' sessions: pages and their keys and menus, steps taken in and put back, compare, Play.
#include "edit_session.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "dialog_keys.h"
#include "keyboard_window.h"
#include "play_note.h"
#include "tx81zmid.h"

namespace {

// The keys of every editor page.
constexpr ACCEL EDIT_KEYS[] = {
    {FVIRTKEY | FCONTROL, 'Z', CMD_UNDO},
    {FVIRTKEY | FCONTROL, 'Y', CMD_REDO},
    {FVIRTKEY | FCONTROL | FSHIFT, 'Z', CMD_REDO},
    {FVIRTKEY | FNOTINTEXT, 'C', CMD_COMPARE},
    {FVIRTKEY | FNOTINTEXT, VK_SPACE, CMD_NOTE_ON},
    {FVIRTKEY | FNOTINTEXT | FRELEASE, VK_SPACE, CMD_NOTE_OFF},
};

constexpr char COMPARE_TITLE[] = " [Compare: original]";

struct Page {
    HWND hDlg;
    const char* name;
    // What its "&Edit" menu shows, so that it changes only when that does.
    int undoShown = -1;
    int redoShown = -1;
    int compareShown = -1;
};

class Session final : public HistoryTarget {
public:
    Session(EditedRecord& editor, WholeRecord* whole, CompareOffer compare)
        : editor_(editor), whole_(whole), compares_(whole && compare == CompareOffer::Offered)
    {
        editor_.Take(compare_.reference);
    }

    EditedRecord& editor() { return editor_; }
    WholeRecord* whole() { return whole_; }
    EditHistory& history() { return history_; }
    bool quiet() const { return quiet_ > 0; }
    void hush() { ++quiet_; }
    void speak() { --quiet_; }
    bool showsReference() const { return compare_.showingReference; }

    const Page* pageOf(HWND hDlg) const
    {
        auto it = std::find_if(pages_.begin(), pages_.end(), [hDlg](const Page& page) { return page.hDlg == hDlg; });
        return it == pages_.end() ? nullptr : &*it;
    }

    HWND liveDialog(const char* name) const
    {
        auto it = std::find_if(pages_.begin(), pages_.end(), [name](const Page& page) { return std::strcmp(page.name, name) == 0; });
        return it == pages_.end() ? 0 : it->hDlg;
    }

    void pageOpened(HWND hDlg, const char* name)
    {
        pages_.push_back(Page{hDlg, name});
        SetDialogKeys(hDlg, EDIT_KEYS, static_cast<int>(std::size(EDIT_KEYS)));
        showMenus();
    }

    void pageClosed(HWND hDlg)
    {
        SetDialogKeys(hDlg, nullptr, 0);
        std::erase_if(pages_, [hDlg](const Page& page) { return page.hDlg == hDlg; });
    }

    // The musician changed something: when the reference was shown, the editing goes on from it.
    void changed()
    {
        if (compare_.showingReference) {
            compare_.showingReference = false;
            editor_.Retitle();
        }
        showMenus();
    }

    void undo()
    {
        Hushed hushed(*this);
        history_.Undo(*this);
        showMenus();
    }

    void redo()
    {
        Hushed hushed(*this);
        history_.Redo(*this);
        showMenus();
    }

    void switchCompare()
    {
        if (!compares_)
            return;
        RecordStep step;
        editor_.Take(step.before);
        step.compareBefore = compare_;
        if (compare_.showingReference) {
            step.after = compare_.edited;
        } else {
            compare_.edited = step.before;
            step.after = compare_.reference;
        }
        compare_.showingReference = !compare_.showingReference;
        step.compareAfter = compare_;
        {
            Hushed hushed(*this);
            whole_->Show(step.after);
        }
        history_.RecordReplaced(step);
        showMenus();
    }

    // A new record came in whole: a step, and the record to compare with.
    void replaced(const RecordImage& before)
    {
        RecordStep step;
        step.before = before;
        step.compareBefore = compare_;
        editor_.Take(step.after);
        compare_.reference = step.after;
        compare_.showingReference = false;
        step.compareAfter = compare_;
        history_.RecordReplaced(step);
        editor_.Retitle();
        showMenus();
    }

    // The record was made anew in the editor: a step; compare keeps its original.
    void edited(const RecordImage& before)
    {
        RecordStep step;
        step.before = before;
        step.compareBefore = compare_;
        editor_.Take(step.after);
        compare_.showingReference = false;
        step.compareAfter = compare_;
        history_.RecordReplaced(step);
        editor_.Retitle();
        showMenus();
    }

    bool compares() const { return compares_; }
    const RecordImage& reference() const { return compare_.reference; }

    void sent() { editor_.Take(compare_.reference); }

    void PutControl(const ControlStep& step, WORD shown, WORD value) override
    {
        if (!editor_.PutStep(step, shown)) {
            if (const HWND hDlg = liveDialog(step.page))
                Replay(hDlg, step, shown);
            else
                StoreAndSend(step, value);
        }
        changed();
    }

    // The name's bytes go back into the record and to the instrument as they
    // were; its field shows them (the page does not take that as typing).
    void PutText(const TextStep& step, const StepText& text) override
    {
        for (int k = 0; k < step.length; ++k) {
            const char param = static_cast<char>(step.firstParam + k);
            editor_.Store(step.group, param, text[static_cast<std::size_t>(k)]);
            MidiParam(param, step.group).SendParam(text[static_cast<std::size_t>(k)]);
        }
        if (const HWND hDlg = liveDialog(step.page)) {
            char shown[TEXT_STEP_LENGTH + 1] = "";
            std::memcpy(shown, text.data(), static_cast<std::size_t>(step.length));
            puttingText_ = true;
            SetDlgItemText(hDlg, step.ident, shown);
            puttingText_ = false;
        }
        editor_.Retitle();
        changed();
    }

    void PutRecord(const RecordImage& record, const CompareState& compare) override
    {
        compare_ = compare;
        if (whole_)   // record steps come from whole records only
            whole_->Show(record);
    }

    bool puttingText() const { return puttingText_; }

    // None of its pages is there any more: its editor ended without closing
    // (the program's loops stopped at the quit message).
    bool abandoned() const
    {
        return std::none_of(pages_.begin(), pages_.end(), [](const Page& page) { return IsWindow(page.hDlg); });
    }

    void releaseAll()
    {
        for (const Page& page : pages_)
            SetDialogKeys(page.hDlg, nullptr, 0);
        pages_.clear();
    }

private:
    class Hushed {
    public:
        explicit Hushed(Session& session) : session_(session) { session_.hush(); }
        ~Hushed() { session_.speak(); }
        Hushed(const Hushed&) = delete;
        Hushed& operator=(const Hushed&) = delete;

    private:
        Session& session_;
    };

    // The page does what it does for the musician's own move: shows the
    // control, sends its value, and whatever follows from it there.
    static void Replay(HWND hDlg, const ControlStep& step, WORD shown)
    {
        const HWND control = GetDlgItem(hDlg, step.ident);
        switch (step.kind) {
        case StepControl::Slider:
            SendMessage(hDlg, WM_HSCROLL, SB_THUMBPOSITION, MAKELONG(shown, control));
            break;
        case StepControl::CheckBox:
            if (IsDlgButtonChecked(hDlg, step.ident) != shown)
                SendMessage(hDlg, WM_COMMAND, step.ident, MAKELONG(control, BN_CLICKED));
            break;
        case StepControl::RadioGroup:
            SendMessage(hDlg, WM_COMMAND, shown, MAKELONG(GetDlgItem(hDlg, shown), BN_CLICKED));
            break;
        case StepControl::List:
            SendDlgItemMessage(hDlg, step.ident, CB_SETCURSEL, shown, 0);
            SendMessage(hDlg, WM_COMMAND, step.ident, MAKELONG(control, CBN_SELCHANGE));
            break;
        }
    }

    // The page is closed: the record keeps the value for it, the instrument gets it.
    void StoreAndSend(const ControlStep& step, WORD value)
    {
        MidiParam param(step.param, step.group);
        if (step.split) {
            editor_.Store(step.group, step.param, static_cast<char>(value >> 7));
            editor_.Store(step.group, static_cast<char>(step.param + 1), static_cast<char>(value & 0x7F));
            param.SendParam(static_cast<char>(value >> 7), static_cast<char>(value & 0x7F));
        } else {
            editor_.Store(step.group, step.param, static_cast<char>(value));
            param.SendParam(static_cast<char>(value));
        }
    }

    // Undo and Redo grayed when there is nothing to do, Compare checked while the reference shows.
    void showMenus()
    {
        const int canUndo = history_.CanUndo() ? 1 : 0;
        const int canRedo = history_.CanRedo() ? 1 : 0;
        const int comparing = compares_ ? (compare_.showingReference ? 1 : 0) : -2;
        for (Page& page : pages_) {
            const HMENU menu = GetMenu(page.hDlg);
            if (!menu)
                continue;
            if (page.undoShown != canUndo)
                EnableMenuItem(menu, CMD_UNDO, canUndo ? MF_ENABLED : MF_GRAYED);
            if (page.redoShown != canRedo)
                EnableMenuItem(menu, CMD_REDO, canRedo ? MF_ENABLED : MF_GRAYED);
            if (page.compareShown != comparing) {
                EnableMenuItem(menu, CMD_COMPARE, compares_ ? MF_ENABLED : MF_GRAYED);
                CheckMenuItem(menu, CMD_COMPARE, comparing == 1 ? MF_CHECKED : MF_UNCHECKED);
            }
            page.undoShown = canUndo;
            page.redoShown = canRedo;
            page.compareShown = comparing;
        }
    }

    EditedRecord& editor_;
    WholeRecord* const whole_;   // null for an editor of single values
    const bool compares_;
    EditHistory history_;
    CompareState compare_;
    std::vector<Page> pages_;
    int quiet_ = 0;
    bool puttingText_ = false;
};

// The open editors, innermost last: an editor opened from another has its own history.
std::vector<std::unique_ptr<Session>>& Sessions()
{
    static std::vector<std::unique_ptr<Session>> sessions;
    return sessions;
}

Session* Current() { return Sessions().empty() ? nullptr : Sessions().back().get(); }

void DropAbandonedSessions()
{
    std::erase_if(Sessions(), [](const std::unique_ptr<Session>& session) { return session->abandoned(); });
}

} // namespace

bool EditedRecord::PutStep(const ControlStep&, WORD) { return false; }

void OpenEditSession(WholeRecord& editor, CompareOffer compare)
{
    DropAbandonedSessions();
    Sessions().push_back(std::make_unique<Session>(editor, &editor, compare));
}

void OpenEditSession(EditedRecord& editor)
{
    DropAbandonedSessions();
    Sessions().push_back(std::make_unique<Session>(editor, nullptr, CompareOffer::NotOffered));
}

void CloseEditSession()
{
    if (Sessions().empty())
        return;
    NoteOff();
    EndKeyboardNotes();
    Sessions().back()->releaseAll();
    Sessions().pop_back();
}

void EditPageOpened(HWND hDlg, const char* page)
{
    if (Session* session = Current())
        session->pageOpened(hDlg, page);
}

void EditPageClosed(HWND hDlg)
{
    if (Session* session = Current())
        session->pageClosed(hDlg);
}

bool EditCommand(WPARAM id)
{
    Session* session = Current();
    switch (id) {
    case CMD_UNDO:
        if (session)
            session->undo();
        return true;
    case CMD_REDO:
        if (session)
            session->redo();
        return true;
    case CMD_COMPARE:
        if (session)
            session->switchCompare();
        return true;
    case CMD_PLAY: PlayNote(); return true;
    case CMD_NOTE_ON: NoteOn(); return true;
    case CMD_NOTE_OFF: NoteOff(); return true;
    case CMD_KEYBOARD: ShowKeyboard(GetActiveWindow()); return true;
    default: return false;
    }
}

bool ShowsReference()
{
    const Session* session = Current();
    return session && session->showsReference();
}

const char* CompareTitle() { return ShowsReference() ? COMPARE_TITLE : ""; }

bool PuttingTextBack()
{
    const Session* session = Current();
    return session && session->puttingText();
}

void RecordSent()
{
    if (Session* session = Current())
        session->sent();
}

void SendEditedRecord()
{
    Session* session = Current();
    if (!session || !session->whole())
        return;
    RecordImage image;
    session->editor().Take(image);
    session->whole()->Send(image);
}

RecordChange::RecordChange() : open_(Current() != nullptr && Current()->whole() != nullptr)
{
    if (open_) {
        Current()->editor().Take(before_);
        Current()->hush();
    }
}

RecordChange::~RecordChange()
{
    if (open_ && Current())
        Current()->speak();
}

void RecordChange::Replaced()
{
    if (Session* session = open_ ? Current() : nullptr)
        session->replaced(before_);
}

void RecordChange::Edited()
{
    if (Session* session = open_ ? Current() : nullptr)
        session->edited(before_);
}

bool CompareReference(RecordImage& image)
{
    const Session* session = Current();
    if (!session || !session->compares())
        return false;
    image = session->reference();
    return true;
}

void ControlChanged(HWND hDlg, ControlStep step)
{
    Session* session = Current();
    const Page* page = session && !session->quiet() ? session->pageOf(hDlg) : nullptr;
    if (!page)
        return;
    step.page = page->name;
    step.action = GetUserAction();
    session->history().ControlMoved(step);
    session->changed();
}

void TextTyped(HWND hDlg, WORD ident, int group, char firstParam, const char* before, const char* after, int length)
{
    Session* session = Current();
    const Page* page = session && !session->quiet() && !session->puttingText() ? session->pageOf(hDlg) : nullptr;
    if (!page || length > TEXT_STEP_LENGTH)
        return;
    TextStep step{.page = page->name, .ident = ident, .group = group, .firstParam = firstParam, .length = length};
    std::memcpy(step.before.data(), before, static_cast<std::size_t>(length));
    std::memcpy(step.after.data(), after, static_cast<std::size_t>(length));
    session->history().TextChanged(step);
    session->changed();
}

void TextLeft()
{
    if (Session* session = Current())
        session->history().TextLeft();
}
