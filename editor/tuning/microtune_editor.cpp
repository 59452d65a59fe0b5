// The MicroTune editor: opening with the dump files or the instrument's tables, each key's change sent at once, Send and Receive, the presets, Scala and .syx files, and the history.
#include "microtune_editor.h"

#include <cstring>
#include <utility>
#include <initializer_list>
#include <string>
#include <vector>

#include "edit_session.h"
#include "help.h"
#include "home_dir.h"
#include "microtune_files.h"
#include "microtune_link.h"
#include "microtune_page.h"
#include "mpu_test.h"
#include "problem.h"
#include "scala.h"
#include "tx81zmid.h"

MICROTUNE mt{MicroEqualOctave(), MicroEqualFull(), 0, 0};

namespace {

constexpr const char* PAGE = "MICROTUNE";
constexpr const char* TITLE = "MicroTune";
// Menu commands.
constexpr WPARAM CMD_SEND = 511, CMD_RECEIVE = 512, CMD_RESET_MPU = 515, CMD_TEST_MPU = 516, CMD_HELP = 592;
constexpr WPARAM CMD_IMPORT = 610, CMD_EXPORT = 611, CMD_OPEN_SYX = 612, CMD_SAVE_SYX = 613;
// A key's steps in the history: this plus the key, plus 128 more for the full table.
constexpr WORD STEP_IDENT = 1000;
constexpr MicroTableKind KINDS[] = {MicroTableKind::Octave, MicroTableKind::Full};

MicroTunePage* page = nullptr;
HWND editor = 0;   // the editor's dialog while it is open
int shownTable = static_cast<int>(MicroTable::Octave);   // the table the list shows
MicroOctaveTable presetOctave;   // the preset shown, from its standard definition
MicroFullTable presetFull;

std::span<MicroTuneEntry> TableOf(MICROTUNE& record, MicroTableKind kind)
{
    if (kind == MicroTableKind::Octave)
        return record.octave;
    return record.full;
}

std::span<const MicroTuneEntry> TableOf(const MICROTUNE& record, MicroTableKind kind)
{
    if (kind == MicroTableKind::Octave)
        return record.octave;
    return record.full;
}

std::uint8_t& GivenOf(MICROTUNE& record, MicroTableKind kind)
{
    return kind == MicroTableKind::Octave ? record.octaveGiven : record.fullGiven;
}

bool Given(const MICROTUNE& record, MicroTableKind kind)
{
    return (kind == MicroTableKind::Octave ? record.octaveGiven : record.fullGiven) != 0;
}

const char* DumpName(MicroTableKind kind) { return kind == MicroTableKind::Octave ? "MCRTE0.DMP" : "MCRTE1.DMP"; }

int UserTable(MicroTableKind kind)
{
    return static_cast<int>(kind == MicroTableKind::Octave ? MicroTable::Octave : MicroTable::Full);
}

// The user table a table of the list shows or copies into.
MicroTableKind KindOf(int table)
{
    return MicroTableIsKeyboardWide(table) ? MicroTableKind::Full : MicroTableKind::Octave;
}

void SetResult(const std::string& text)
{
    if (editor)
        SetDlgItemText(editor, ID_MICRO_RESULT, text.c_str());
}

// What the table shown is, in one line.
std::string About(int table)
{
    const MicroTableKind kind = KindOf(table);
    if (MicroTableIsPreset(table))
        return std::string("A preset: the standard temperament, read-only") +
               (MicroTableTakesKey(table) ? ", on C (uTone Key moves it)" : "") + ". Copy it to " +
               MicroTableWords(kind) + " to change it.";
    if (!Given(mt, kind))
        return std::string("Equal temperament: the TX81Z did not give ") + MicroTableWords(kind) +
               ". Changed keys are sent; Receive it to see the TX81Z's own.";
    return kind == MicroTableKind::Octave ? "The octave table: each of its keys tunes that key in every octave."
                                          : "The full keyboard table: one entry for each of the 128 keys.";
}

void ShowTable(int table)
{
    shownTable = table;
    const MicroTableKind kind = KindOf(table);
    const bool preset = MicroTableIsPreset(table);
    std::span<const MicroTuneEntry> entries = TableOf(mt, kind);
    if (preset && kind == MicroTableKind::Octave) {
        presetOctave = MicroPresetOctave(table);
        entries = presetOctave;
    } else if (preset) {
        presetFull = MicroPresetFull(table);
        entries = presetFull;
    }
    page->Show(table, entries, !preset);
    SetDlgItemText(editor, ID_MICRO_ABOUT, About(table).c_str());
    SetDlgItemText(editor, ID_MICRO_COPY, kind == MicroTableKind::Octave ? "Copy to octave table" : "Copy to full table");
    EnableWindow(GetDlgItem(editor, ID_MICRO_COPY), preset ? TRUE : FALSE);
    if (const HMENU menu = GetMenu(editor))
        for (WPARAM command : {CMD_IMPORT, CMD_OPEN_SYX, CMD_SAVE_SYX})
            EnableMenuItem(menu, static_cast<UINT>(command), preset ? MF_GRAYED : MF_ENABLED);
}

// Puts a whole record in: the keys that differ go to the instrument one by
// one; all keys of a table put in over the stand-in, since what the
// instrument holds there is not known.
void PutRecord(const MICROTUNE& next)
{
    for (MicroTableKind kind : KINDS) {
        const std::span<const MicroTuneEntry> now = TableOf(next, kind);
        if (!Given(mt, kind) && Given(next, kind)) {
            for (std::size_t k = 0; k < now.size(); ++k)
                SendMicroTuneKey(kind, static_cast<int>(k), now[k]);
        } else {
            SendMicroTuneChanges(kind, TableOf(std::as_const(mt), kind), now);
        }
    }
    mt = next;
    if (page)
        ShowTable(shownTable);
}

class MicroTuneEdits final : public WholeRecord {
public:
    void Take(RecordImage& image) override { std::memcpy(image.bytes.data(), &mt, sizeof mt); }

    void Show(const RecordImage& image) override
    {
        MICROTUNE next;
        std::memcpy(&next, image.bytes.data(), sizeof next);
        PutRecord(next);
        Retitle();
    }

    void Send(const RecordImage& image) override
    {
        MICROTUNE record;
        std::memcpy(&record, image.bytes.data(), sizeof record);
        for (MicroTableKind kind : KINDS)
            if (Given(record, kind))
                SendMicroTable(kind, TableOf(record, kind));
    }

    bool Store(int, int, char) override { return false; }   // every step is put back by PutStep

    void Retitle() override
    {
        if (editor)
            SetWindowText(editor, (std::string(TITLE) + CompareTitle()).c_str());
    }

    // A key's note or fine step as it was: into its table, shown on the page
    // (the table and the rows brought to it) and sent.
    bool PutStep(const ControlStep& step, WORD shown) override
    {
        const MicroTableKind kind = step.group == 0 ? MicroTableKind::Octave : MicroTableKind::Full;
        const int key = static_cast<unsigned char>(step.param);
        MicroTuneEntry& entry = TableOf(mt, kind)[static_cast<std::size_t>(key)];
        if (step.kind == StepControl::Slider)
            entry.fine = static_cast<std::uint8_t>(shown);
        else
            entry.note = static_cast<std::uint8_t>(shown);
        if (page) {
            if (shownTable != UserTable(kind))
                ShowTable(UserTable(kind));
            page->ShowKey(key);
            page->Refresh(key);
        }
        SendMicroTuneKey(kind, key, entry);
        return true;
    }
};
static_assert(sizeof(MICROTUNE) <= sizeof(RecordImage::bytes));

MicroTuneEdits microTuneEdits;

// The musician changed one key of a user table: it goes to the instrument at
// once, and into the history.
void KeyChanged(MicroTableKind kind, int key, StepControl control, WORD before, WORD after, bool stepping)
{
    SendMicroTuneKey(kind, key, TableOf(mt, kind)[static_cast<std::size_t>(key)]);
    const WORD ident = static_cast<WORD>(STEP_IDENT + (kind == MicroTableKind::Full ? MICRO_FULL_KEYS : 0) + key);
    ControlChanged(editor, {.ident = ident, .kind = control, .group = kind == MicroTableKind::Octave ? 0 : 1,
                            .param = static_cast<char>(key), .before = before, .after = after, .valueBefore = before,
                            .valueAfter = after, .stepping = stepping});
}

BOOL FineMoved(int id, WORD code, WORD position)
{
    MicroTuneRow* row = page->RowOf(id);
    const int key = page->KeyOf(id);
    if (!row || key < 0 || MicroTableIsPreset(shownTable))
        return FALSE;
    const MicroTableKind kind = KindOf(shownTable);
    MicroTuneEntry& entry = TableOf(mt, kind)[static_cast<std::size_t>(key)];
    const WORD before = entry.fine;
    // Every notification sends the step, as the instrument's other sliders do.
    row->fine.Potentiometer::PotentiometerMove(code, position);
    row->fine.ShowReadout();
    entry.fine = static_cast<std::uint8_t>(row->fine.AskValue());
    page->Refresh(key);
    KeyChanged(kind, key, StepControl::Slider, before, entry.fine, code != SB_THUMBTRACK && code != SB_THUMBPOSITION);
    return FALSE;
}

void NoteChosen(int id, WORD notification)
{
    MicroTuneRow* row = page->RowOf(id);
    const int key = page->KeyOf(id);
    if (!row || key < 0 || notification != CBN_SELCHANGE || MicroTableIsPreset(shownTable))
        return;
    const short line = row->note.AskValue();
    if (line < 0)
        return;
    const MicroTableKind kind = KindOf(shownTable);
    MicroTuneEntry& entry = TableOf(mt, kind)[static_cast<std::size_t>(key)];
    const WORD before = entry.note;
    entry.note = static_cast<std::uint8_t>(MICRO_NOTE_LOWEST + line);
    page->Refresh(key);
    KeyChanged(kind, key, StepControl::List, before, entry.note, false);
}

// Tables the musician put in whole (a preset copied, a scale imported, a file
// opened): sent, one step of the history, then checked on the instrument.
void PutWhole(const MICROTUNE& next, std::initializer_list<MicroTableKind> kinds, const std::string& what)
{
    RecordChange change;
    PutRecord(next);
    change.Replaced();
    std::vector<MicroTableSent> sent;
    for (MicroTableKind kind : kinds)
        sent.push_back({kind, TableOf(std::as_const(mt), kind)});
    std::string checked;
    CheckMicroTables(sent, checked);
    SetResult(checked.empty() ? what : what + " " + checked + ".");
}

void CopyPreset()
{
    const int preset = shownTable;
    if (!MicroTableIsPreset(preset))
        return;
    const MicroTableKind kind = KindOf(preset);
    MICROTUNE next = mt;
    if (kind == MicroTableKind::Octave)
        next.octave = MicroPresetOctave(preset);
    else
        next.full = MicroPresetFull(preset);
    GivenOf(next, kind) = 1;
    shownTable = UserTable(kind);
    PutWhole(next, {kind}, std::string("\"") + microtune_tab[preset] + "\" copied to " + MicroTableWords(kind) + ".");
}

void Import()
{
    if (MicroTableIsPreset(shownTable))
        return;
    const MicroTableKind kind = KindOf(shownTable);
    MicroImport import;
    if (!ImportScala(editor, kind, import))
        return;
    MICROTUNE next = mt;
    if (kind == MicroTableKind::Octave)
        next.octave = import.octave;
    else
        next.full = import.full;
    GivenOf(next, kind) = 1;
    PutWhole(next, {kind}, DescribeImport(import));
}

void OpenSyx()
{
    if (MicroTableIsPreset(shownTable))
        return;
    MicroTablesRead read;
    if (!OpenTableFile(editor, KindOf(shownTable), read))
        return;
    MICROTUNE next = mt;
    if (read.octave) {
        next.octave = read.octaveTable;
        next.octaveGiven = 1;
    }
    if (read.full) {
        next.full = read.fullTable;
        next.fullGiven = 1;
    }
    if (read.octave && read.full)
        PutWhole(next, {MicroTableKind::Octave, MicroTableKind::Full}, "Both tables opened.");
    else if (read.octave)
        PutWhole(next, {MicroTableKind::Octave}, "The octave table opened.");
    else
        PutWhole(next, {MicroTableKind::Full}, "The full keyboard table opened.");
}

void Send()
{
    std::vector<MicroTableSent> sent;
    std::string notSent;
    for (MicroTableKind kind : KINDS) {
        if (!Given(mt, kind)) {
            notSent += std::string(notSent.empty() ? "" : " ") + "Not sent: " + MicroTableWords(kind) +
                       ", which the TX81Z did not give.";
            continue;
        }
        if (SendMicroTable(kind, TableOf(std::as_const(mt), kind)) == 0)
            sent.push_back({kind, TableOf(std::as_const(mt), kind)});
    }
    if (!sent.empty())
        RecordSent();
    std::string checked;
    CheckMicroTables(sent, checked);
    std::string line = checked.empty() ? "" : checked + ".";
    if (!notSent.empty())
        line += (line.empty() ? "" : " ") + notSent;
    SetResult(line);
}

void Receive()
{
    RecordChange change;
    MICROTUNE next = mt;
    bool any = false;
    for (MicroTableKind kind : KINDS) {
        if (GetMicroTable(kind, TableOf(next, kind)) == 0) {
            GivenOf(next, kind) = 1;
            any = true;
        } else if (midi->AskLastAnswer() == AnswerSeen::Nothing) {
            break;   // no instrument answers: the second request would wait as long again
        }
    }
    if (!any)
        return;
    mt = next;
    ShowTable(shownTable);
    change.Replaced();
    SetResult("Received from the TX81Z.");
}

// The tables of the dump files; for a table without one, the instrument's
// own, or the equal-tempered stand-in when it does not answer. The tables
// from dump files go to the instrument as dumps.
void LoadTables()
{
    bool answered = true;   // no request went unanswered
    bool heard = false;     // a request was answered
    std::vector<MicroTableKind> fromFile;
    for (MicroTableKind kind : KINDS) {
        const std::span<MicroTuneEntry> table = TableOf(mt, kind);
        std::vector<char> bytes(table.size_bytes());
        if (midi->PatchFromFile(InHome(DumpName(kind)).c_str(), bytes.data(), static_cast<int>(bytes.size())) == 0) {
            std::memcpy(table.data(), bytes.data(), bytes.size());
            GivenOf(mt, kind) = 1;
            fromFile.push_back(kind);
            continue;
        }
        if (answered && GetMicroTable(kind, table) == 0) {
            GivenOf(mt, kind) = 1;
            heard = true;
            continue;
        }
        answered = answered && midi->AskLastAnswer() != AnswerSeen::Nothing;
        if (kind == MicroTableKind::Octave)
            mt.octave = MicroEqualOctave();
        else
            mt.full = MicroEqualFull();
        GivenOf(mt, kind) = 0;
    }
    for (MicroTableKind kind : fromFile)
        SendMicroTable(kind, TableOf(std::as_const(mt), kind));
    // An instrument that answers would otherwise ignore every change of a key without a word.
    if (heard && MemoryProtectionOn())
        SetResult("The TX81Z's memory protection is on: it takes no change of its tables until that is switched "
                  "off (Send offers to).");
}

void ReleasePage()
{
    MicroTunePage* gone = page;
    page = nullptr;   // notifications while the controls go are not theirs to act on
    delete gone;
}

BOOL Open(HWND hDlg)
{
    FlushListBoxesAtDelete = 0;
    editor = hDlg;
    LoadTables();
    shownTable = static_cast<int>(MicroTable::Octave);   // each opening starts at the octave table
    page = new MicroTunePage(hDlg, shownTable);
    ShowTable(shownTable);
    OpenEditSession(microTuneEdits, CompareOffer::Offered);
    EditPageOpened(hDlg, PAGE);
    microTuneEdits.Retitle();
    return TRUE;
}

BOOL Close(HWND hDlg)
{
    EditPageClosed(hDlg);
    CloseEditSession();
    // A stand-in is kept in no dump file: the next opening asks the instrument again.
    for (MicroTableKind kind : KINDS)
        if (Given(mt, kind)) {
            const std::span<const MicroTuneEntry> table = TableOf(std::as_const(mt), kind);
            midi->PatchToFile(InHome(DumpName(kind)).c_str(), reinterpret_cast<const char*>(table.data()),
                              static_cast<int>(table.size_bytes()));
        }
    FlushListBoxesAtDelete = 1;
    ReleasePage();
    FlushListBoxesAtDelete = 0;
    editor = 0;
    EndDialog(hDlg, 0);
    return TRUE;
}

BOOL Scroll(WPARAM code, LPARAM lParam)
{
    if (!page)
        return FALSE;
    const int id = GetDlgCtrlID(static_cast<HWND>(HIWORD(lParam)));
    if (id == ID_MICRO_KEYS) {
        page->ScrollKeys(static_cast<WORD>(code), LOWORD(lParam));
        return FALSE;
    }
    return FineMoved(id, static_cast<WORD>(code), LOWORD(lParam));
}

BOOL Command(HWND hDlg, WPARAM id, WORD notification)
{
    if (!page || EditCommand(id))   // a control speaking while the controls are built or released
        return TRUE;
    switch (id) {
    case IDOK:
    case IDCANCEL: return Close(hDlg);
    case ID_MICRO_TABLE:
        if (notification == CBN_SELCHANGE) {
            const LONG line = SendDlgItemMessage(hDlg, ID_MICRO_TABLE, CB_GETCURSEL, 0, 0);
            if (line >= 0 && line < MICRO_TABLES)
                ShowTable(static_cast<int>(line));
        }
        return TRUE;
    case ID_MICRO_COPY: CopyPreset(); return TRUE;
    case CMD_SEND: Send(); return TRUE;
    case CMD_RECEIVE: Receive(); return TRUE;
    case CMD_IMPORT: Import(); return TRUE;
    case CMD_EXPORT:
        ExportScala(hDlg, KindOf(shownTable), MicroTableIsPreset(shownTable)
                                                  ? (KindOf(shownTable) == MicroTableKind::Octave
                                                         ? std::span<const MicroTuneEntry>(presetOctave)
                                                         : std::span<const MicroTuneEntry>(presetFull))
                                                  : TableOf(std::as_const(mt), KindOf(shownTable)));
        return TRUE;
    case CMD_OPEN_SYX: OpenSyx(); return TRUE;
    case CMD_SAVE_SYX:
        if (!MicroTableIsPreset(shownTable))
            SaveTableFile(hDlg, KindOf(shownTable), TableOf(std::as_const(mt), KindOf(shownTable)));
        return TRUE;
    case CMD_RESET_MPU: midi->ResetMPU(); return TRUE;
    case CMD_TEST_MPU: TestMPU(); return TRUE;
    case CMD_HELP: Help(); return TRUE;
    default: break;
    }
    NoteChosen(static_cast<int>(id), notification);
    return TRUE;
}

} // namespace

BOOL MICROTUNE_DIAL(HWND hDlg, UINT mess, WPARAM wParam, LPARAM lParam)
{
    switch (mess) {
    case WM_INITDIALOG: return Open(hDlg);
    case WM_HSCROLL:
    case WM_VSCROLL: return Scroll(wParam, lParam);
    case WM_RBUTTONDOWN: return TRUE;
    case WM_COMMAND: return ReadoutCommand(hDlg, wParam, lParam) || Command(hDlg, wParam, HIWORD(lParam));
    default: return FALSE;
    }
}

void ShowMicroTuneEditor(HWND hWin) { ModalDialog(PAGE, MICROTUNE_DIAL, hWin); }
