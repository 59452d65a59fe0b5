// The Library window's dialog procedure: the search and its filters, the results heard and opened, Similar and Duplicates, what the musician gives a record, the picks for a new bank, Import.
#include "library_window.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "dialog_keys.h"
#include "edit_session.h"
#include "library_lines.h"
#include "library_session.h"
#include "msgbox.h"
#include "play_note.h"
#include "problem.h"
#include "tx81zmid.h"
#include "wcl.h"

namespace {

// Controls of "LIBRARY".
constexpr int ID_FIND = 601, ID_KIND = 602, ID_ALGORITHM = 603, ID_TAG = 604, ID_IN_FILE = 605, ID_FAVOURITES = 606,
              ID_HIDDEN = 607, ID_RESULTS = 608, ID_DETAIL = 609, ID_TAGS = 610, ID_FAVOURITE = 611, ID_HIDE = 612,
              ID_COMMENT = 613, ID_PLAY = 614, ID_SIMILAR = 615, ID_DUPLICATES = 616, ID_IMPORT = 617, ID_STATUS = 618,
              ID_PICKED = 620, ID_PICK = 621, ID_REMOVE = 622, ID_NEW_BANK = 623, ID_ALGORITHM_HEAD = 624,
              ID_ALIKE_HEAD = 625;
// The results' columns, in dialog units from the list's left edge, under the heads of "LIBRARY".
constexpr int RESULT_TAB_STOPS[] = {76, 112, 156, 300};
// The field of "LIBIMPORT": what to import.
constexpr int ID_IMPORT_PATH = 101;
constexpr int SIMILAR_SHOWN = 50;        // the nearest voices Similar lists
constexpr int REFUSED_SHOWN = 10;        // the refused files the import's box names
constexpr int BANK_SIZE = 32;
constexpr std::size_t FIELD_SIZE = 1024;

// The keys of the window: the space bar holds a note while no text field has the focus.
constexpr ACCEL LIBRARY_KEYS[] = {
    {FVIRTKEY | FNOTINTEXT, VK_SPACE, CMD_NOTE_ON},
    {FVIRTKEY | FRELEASE, VK_SPACE, CMD_NOTE_OFF},
};

constexpr const char* KIND_LINES[] = {"Voices", "Performances", "Effects", "Octave tunings", "Full tunings"};
static_assert(std::size(KIND_LINES) == LIBRARY_KINDS);
constexpr const char* ANY = "Any";

enum class Listing { Search, Similar, Duplicates };

// The window is modal and one at a time: its state lives here while it runs.
Library* library = nullptr;
const LibraryHost* host = nullptr;
LibraryOutcome* outcome = nullptr;
Listing listing = Listing::Search;
std::vector<std::int64_t> lineRecords;   // the record of each line of the results; 0 for a line between groups
std::int64_t shownRecord = 0;            // the record whose tags and comment the fields show
std::vector<std::int64_t> picked;        // for a new bank, in order
std::string totals;                      // what the library holds, in the status line's words
LibraryKind pickedKind = LibraryKind::Voice;
bool auditioned = false;                 // a result went to the edit buffer
bool filling = false;                    // the window sets its own fields: their changes are not the musician's

// Whether a bank can be made of the kind: the instrument's voice and performance memories.
bool MakesABank(LibraryKind kind) { return kind == LibraryKind::Voice || kind == LibraryKind::Performance; }

LONG Send(HWND hDlg, int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
{
    return SendDlgItemMessage(hDlg, id, message, wParam, lParam);
}

LONG Send(HWND hDlg, int id, UINT message, WPARAM wParam, const char* text)
{
    return SendDlgItemMessage(hDlg, id, message, wParam, text);
}

std::string FieldText(HWND hDlg, int id)
{
    char text[FIELD_SIZE] = "";
    GetDlgItemText(hDlg, id, text, sizeof text);
    return text;
}

void SetField(HWND hDlg, int id, const std::string& text)
{
    filling = true;
    SetDlgItemText(hDlg, id, text.c_str());
    filling = false;
}

LibraryKind ShownKind(HWND hDlg)
{
    const LONG line = Send(hDlg, ID_KIND, CB_GETCURSEL);
    return line >= 0 && line < LIBRARY_KINDS ? static_cast<LibraryKind>(line) : LibraryKind::Voice;
}

std::int64_t SelectedRecord(HWND hDlg)
{
    const LONG line = Send(hDlg, ID_RESULTS, LB_GETCURSEL);
    return line >= 0 && line < static_cast<LONG>(lineRecords.size()) ? lineRecords[static_cast<std::size_t>(line)] : 0;
}

void SetStatus(HWND hDlg, const std::string& text) { SetField(hDlg, ID_STATUS, text); }

// A problem of the library (another Wexo writing, damage) shows in the status line.
bool Failed(HWND hDlg)
{
    const std::string problem = library->Problem();
    if (problem.empty())
        return false;
    SetStatus(hDlg, problem);
    return true;
}

void FillTags(HWND hDlg)
{
    const std::string chosen = FieldText(hDlg, ID_TAG);
    Send(hDlg, ID_TAG, CB_RESETCONTENT);
    Send(hDlg, ID_TAG, CB_ADDSTRING, 0, ANY);
    int keep = 0;
    const std::vector<std::string> tags = library->Tags();
    for (std::size_t k = 0; k < tags.size(); ++k) {
        Send(hDlg, ID_TAG, CB_ADDSTRING, 0, tags[k].c_str());
        if (tags[k] == chosen)
            keep = static_cast<int>(k) + 1;
    }
    Send(hDlg, ID_TAG, CB_SETCURSEL, static_cast<WPARAM>(keep));
}

// The fields of the record shown keep what the musician typed into them.
void KeepFields(HWND hDlg)
{
    if (shownRecord == 0)
        return;
    const std::optional<LibraryRecord> record = library->Record(shownRecord);
    if (!record)
        return;
    const std::string comment = FieldText(hDlg, ID_COMMENT);
    if (comment != record->comment)
        library->SetComment(shownRecord, comment);
    const std::string tags = FieldText(hDlg, ID_TAGS);
    if (tags != TagsText(record->tags)) {
        library->SetTags(shownRecord, TagsOf(tags));
        FillTags(hDlg);
    }
    Failed(hDlg);
}

// The selected result's details, tags, favourite, hidden and comment.
void ShowRecord(HWND hDlg, std::int64_t id)
{
    shownRecord = 0;
    const std::optional<LibraryRecord> record = id != 0 ? library->Record(id) : std::nullopt;
    const bool some = record.has_value();
    SetField(hDlg, ID_DETAIL, !some ? "" : record->entry.kind == LibraryKind::Performance
                                             ? PlacesLine(*record) + "\n" + InstrumentsLine(library->InstrumentVoices(id))
                                             : PlacesLine(*record));
    SetField(hDlg, ID_TAGS, some ? TagsText(record->tags) : "");
    SetField(hDlg, ID_COMMENT, some ? record->comment : "");
    CheckDlgButton(hDlg, ID_FAVOURITE, some && record->entry.favourite);
    CheckDlgButton(hDlg, ID_HIDE, some && record->entry.hidden);
    for (int control : {ID_TAGS, ID_COMMENT, ID_FAVOURITE, ID_HIDE, ID_SIMILAR, ID_PICK, IDOK})
        EnableWindow(GetDlgItem(hDlg, control), some);
    if (some) {
        EnableWindow(GetDlgItem(hDlg, ID_SIMILAR), record->entry.kind == LibraryKind::Voice);
        EnableWindow(GetDlgItem(hDlg, ID_PICK), MakesABank(record->entry.kind));
        shownRecord = id;
    }
}

void FillResults(HWND hDlg, const std::vector<std::pair<std::string, std::int64_t>>& lines)
{
    SetField(hDlg, ID_ALGORITHM_HEAD, ShownKind(hDlg) == LibraryKind::Voice || listing == Listing::Similar ? "Algorithm" : "");
    SetField(hDlg, ID_ALIKE_HEAD, listing == Listing::Similar ? "Alike" : "");
    Send(hDlg, ID_RESULTS, LB_RESETCONTENT);
    lineRecords.clear();
    for (const auto& [line, record] : lines) {
        Send(hDlg, ID_RESULTS, LB_ADDSTRING, 0, line.c_str());
        lineRecords.push_back(record);
    }
    ShowRecord(hDlg, 0);
}

// The results of the search and the filters as they stand.
void Search(HWND hDlg)
{
    KeepFields(hDlg);
    listing = Listing::Search;
    LibraryFilter filter;
    filter.kind = ShownKind(hDlg);
    filter.text = FieldText(hDlg, ID_FIND);
    const LONG algorithm = Send(hDlg, ID_ALGORITHM, CB_GETCURSEL);
    filter.algorithm = filter.kind == LibraryKind::Voice && algorithm > 0 ? static_cast<int>(algorithm) - 1 : -1;
    const LONG tag = Send(hDlg, ID_TAG, CB_GETCURSEL);
    if (tag > 0)
        filter.tag = FieldText(hDlg, ID_TAG);
    filter.favouritesOnly = IsDlgButtonChecked(hDlg, ID_FAVOURITES) != 0;
    filter.hiddenOnly = IsDlgButtonChecked(hDlg, ID_HIDDEN) != 0;
    filter.inFile = FieldText(hDlg, ID_IN_FILE);
    filter.limit = LIBRARY_WINDOW_RESULTS;
    std::vector<std::pair<std::string, std::int64_t>> lines;
    for (const LibraryEntry& entry : library->Find(filter))
        lines.emplace_back(ResultLine(entry, false), entry.id);
    FillResults(hDlg, lines);
    EnableWindow(GetDlgItem(hDlg, ID_ALGORITHM), filter.kind == LibraryKind::Voice);
    if (!Failed(hDlg))
        SetStatus(hDlg, Thousands(static_cast<long long>(lines.size())) + " found"
                            + (static_cast<int>(lines.size()) == LIBRARY_WINDOW_RESULTS ? " (the first ones)" : "") + " in "
                            + totals);
}

void ShowSimilar(HWND hDlg)
{
    const std::int64_t id = SelectedRecord(hDlg);
    const std::optional<LibraryRecord> record = id != 0 ? library->Record(id) : std::nullopt;
    if (!record || record->entry.kind != LibraryKind::Voice)
        return;
    KeepFields(hDlg);
    listing = Listing::Similar;
    std::vector<std::pair<std::string, std::int64_t>> lines;
    for (const LibraryEntry& entry : library->Similar(id, SIMILAR_SHOWN))
        lines.emplace_back(ResultLine(entry, true), entry.id);
    FillResults(hDlg, lines);
    if (!Failed(hDlg))
        SetStatus(hDlg, "The voices nearest to " + record->entry.name + ", nearest first");
}

void ShowDuplicates(HWND hDlg)
{
    KeepFields(hDlg);
    listing = Listing::Duplicates;
    const LibraryKind kind = ShownKind(hDlg);
    const LibraryDuplicates duplicates = library->Duplicates(kind);
    std::vector<std::pair<std::string, std::int64_t>> lines;
    lines.emplace_back(GroupLine("Found in several places"), 0);
    for (const LibraryEntry& entry : duplicates.severalPlaces)
        lines.emplace_back(ResultLine(entry, false), entry.id);
    lines.emplace_back(GroupLine("Same name, another sound"), 0);
    for (const std::vector<LibraryEntry>& group : duplicates.sameNameDifferent)
        for (const LibraryEntry& entry : group)
            lines.emplace_back(ResultLine(entry, false), entry.id);
    FillResults(hDlg, lines);
    if (!Failed(hDlg))
        SetStatus(hDlg, Thousands(static_cast<long long>(duplicates.severalPlaces.size())) + " found in several places, "
                            + Thousands(static_cast<long long>(duplicates.sameNameDifferent.size())) + " names that sound different");
}

// The record to the instrument's edit buffer, as the editor sends one: a
// voice's additional part first. A tuning table has no edit buffer: it goes
// to the instrument only from the MicroTune editor.
void Audition(std::int64_t id)
{
    const std::optional<LibraryRecord> record = library->Record(id);
    if (!record || !midi || record->data.size() != DataSizeOf(record->entry.kind) || !HasOwnName(record->entry.kind))
        return;
    auditioned = true;
    const std::uint8_t* data = record->data.data();
    switch (record->entry.kind) {
    case LibraryKind::Voice: {
        VCED voice{};
        ACED additional{};
        std::memcpy(&voice, data, sizeof voice);
        std::memcpy(&additional, data + sizeof voice, sizeof additional);
        if (midi->SndPatch(&additional) < 0)
            Problem("SndPatch ACED");
        else if (midi->SndPatch(&voice) < 0)
            Problem("SndPatch VCED");
        break;
    }
    case LibraryKind::Performance: {
        PCED performance{};
        std::memcpy(&performance, data, sizeof performance);
        if (midi->SndPatch(&performance) < 0)
            Problem("SndPatch PCED");
        break;
    }
    case LibraryKind::Effect: {
        EFFBD effect{};
        std::memcpy(&effect, data, sizeof effect);
        if (midi->SndPatch(&effect) < 0)
            Problem("SndPatch EFFBD");
        break;
    }
    case LibraryKind::OctaveTuning:
    case LibraryKind::FullTuning: break;
    }
}

void SelectionChanged(HWND hDlg)
{
    KeepFields(hDlg);
    const std::int64_t id = SelectedRecord(hDlg);
    ShowRecord(hDlg, id);
    if (id != 0)
        Audition(id);
}

void Close(HWND hDlg, int result)
{
    NoteOff();
    SetDialogKeys(hDlg, nullptr, 0);
    EndDialog(hDlg, result);
}

void Open(HWND hDlg)
{
    KeepFields(hDlg);
    const std::int64_t id = SelectedRecord(hDlg);
    const std::optional<LibraryRecord> record = id != 0 ? library->Record(id) : std::nullopt;
    if (!record)
        return;
    const LibraryKind kind = record->entry.kind;
    if (!host->opens[static_cast<int>(kind)]) {
        const char* where = kind == LibraryKind::Voice         ? "Voices open in the voice editor"
                            : kind == LibraryKind::Performance ? "Performances open in the performance editor"
                            : kind == LibraryKind::Effect      ? "Effects open in the effect editor"
                                                               : "Tuning tables open in the MicroTune editor";
        SetStatus(hDlg, std::string(where) + ": open the Library there or from the main window.");
        return;
    }
    outcome->what = LibraryOutcome::What::Open;
    outcome->kind = kind;
    outcome->record = record->data;
    Close(hDlg, 1);
}

void ShowPicked(HWND hDlg)
{
    Send(hDlg, ID_PICKED, LB_RESETCONTENT);
    for (std::size_t k = 0; k < picked.size(); ++k) {
        const std::optional<LibraryRecord> record = library->Record(picked[k]);
        char number[8];
        wsprintf(number, "%2d: ", static_cast<int>(k) + 1);
        Send(hDlg, ID_PICKED, LB_ADDSTRING, 0, (number + (record ? record->entry.name : std::string("?"))).c_str());
    }
    EnableWindow(GetDlgItem(hDlg, ID_NEW_BANK), !picked.empty());
    EnableWindow(GetDlgItem(hDlg, ID_REMOVE), !picked.empty());
}

void Pick(HWND hDlg)
{
    const std::int64_t id = SelectedRecord(hDlg);
    const std::optional<LibraryRecord> record = id != 0 ? library->Record(id) : std::nullopt;
    if (!record || !MakesABank(record->entry.kind))
        return;
    if (!picked.empty() && record->entry.kind != pickedKind) {
        SetStatus(hDlg, std::string("A bank holds one kind: the picks are ") + (pickedKind == LibraryKind::Voice ? "voices." : "performances."));
        return;
    }
    if (static_cast<int>(picked.size()) >= BANK_SIZE) {
        SetStatus(hDlg, "A bank holds 32: remove a pick first.");
        return;
    }
    pickedKind = record->entry.kind;
    picked.push_back(id);
    ShowPicked(hDlg);
    Send(hDlg, ID_PICKED, LB_SETCURSEL, static_cast<WPARAM>(picked.size() - 1));
}

void RemovePick(HWND hDlg)
{
    const LONG line = Send(hDlg, ID_PICKED, LB_GETCURSEL);
    if (line < 0 || line >= static_cast<LONG>(picked.size()))
        return;
    picked.erase(picked.begin() + line);
    ShowPicked(hDlg);
    if (!picked.empty())
        Send(hDlg, ID_PICKED, LB_SETCURSEL, static_cast<WPARAM>(std::min<LONG>(line, static_cast<LONG>(picked.size()) - 1)));
}

void NewBank(HWND hDlg)
{
    KeepFields(hDlg);
    if (picked.empty())
        return;
    outcome->bank.clear();
    for (std::int64_t id : picked) {
        const std::optional<LibraryRecord> record = library->Record(id);
        if (!record) {
            Failed(hDlg);
            return;
        }
        outcome->bank.push_back(record->data);
    }
    outcome->what = LibraryOutcome::What::NewBank;
    outcome->kind = pickedKind;
    Close(hDlg, 1);
}

void Favourite(HWND hDlg)
{
    if (shownRecord == 0)
        return;
    const bool favourite = !IsDlgButtonChecked(hDlg, ID_FAVOURITE);
    if (!library->SetFavourite(shownRecord, favourite)) {
        Failed(hDlg);
        return;
    }
    CheckDlgButton(hDlg, ID_FAVOURITE, favourite);
    const LONG line = Send(hDlg, ID_RESULTS, LB_GETCURSEL);
    const std::optional<LibraryRecord> record = library->Record(shownRecord);
    if (line >= 0 && record) {
        // The line shows the star at once, still selected.
        Send(hDlg, ID_RESULTS, LB_DELETESTRING, static_cast<WPARAM>(line));
        Send(hDlg, ID_RESULTS, LB_INSERTSTRING, static_cast<WPARAM>(line), ResultLine(record->entry, listing == Listing::Similar).c_str());
        Send(hDlg, ID_RESULTS, LB_SETCURSEL, static_cast<WPARAM>(line));
    }
}

void Hide(HWND hDlg)
{
    if (shownRecord == 0)
        return;
    const bool hidden = !IsDlgButtonChecked(hDlg, ID_HIDE);
    if (!library->SetHidden(shownRecord, hidden)) {
        Failed(hDlg);
        return;
    }
    CheckDlgButton(hDlg, ID_HIDE, hidden);
    SetStatus(hDlg, hidden ? "Hidden: it shows again with the filter Hidden." : "Shown again.");
}

std::string importPath;   // what the import box was given

BOOL IMPORT_PATH_DIAL(HWND hDlg, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_INITDIALOG)
        return TRUE;
    if (message != WM_COMMAND)
        return FALSE;
    if (wParam == IDOK) {
        importPath = FieldText(hDlg, ID_IMPORT_PATH);
        EndDialog(hDlg, importPath.empty() ? 2 : 1);
    } else if (wParam == IDCANCEL) {
        EndDialog(hDlg, 2);
    }
    return TRUE;
}

void Import(HWND hDlg)
{
    KeepFields(hDlg);
    importPath.clear();
    if (ModalDialog("LIBIMPORT", IMPORT_PATH_DIAL, hDlg).AskValue() != 1)
        return;
    const HCURSOR before = SetCursor(LoadCursor(0, IDC_WAIT));
    const LibraryImport import = library->Import({importPath});
    SetCursor(before);
    std::string report = ImportSummary(import);
    if (import.stopped)
        report += "\n\n" + library->Problem();
    for (std::size_t k = 0; k < import.refused.size() && k < static_cast<std::size_t>(REFUSED_SHOWN); ++k)
        report += "\n" + import.refused[k].first + ": " + import.refused[k].second;
    if (import.refused.size() > static_cast<std::size_t>(REFUSED_SHOWN))
        report += "\n... and " + Thousands(static_cast<long long>(import.refused.size()) - REFUSED_SHOWN) + " more refused";
    MessageBox(hDlg, report.c_str(), "Import", MB_OK | (import.stopped ? MB_ICONEXCLAMATION : MB_ICONINFORMATION));
    totals = CountsLine(library->Counts());
    FillTags(hDlg);
    Search(hDlg);
}

BOOL Opening(HWND hDlg)
{
    listing = Listing::Search;
    shownRecord = 0;
    picked.clear();
    auditioned = false;
    lineRecords.clear();
    for (const char* kind : KIND_LINES)
        Send(hDlg, ID_KIND, CB_ADDSTRING, 0, kind);
    Send(hDlg, ID_KIND, CB_SETCURSEL, static_cast<WPARAM>(host->firstKind));
    Send(hDlg, ID_ALGORITHM, CB_ADDSTRING, 0, ANY);
    for (int k = 1; k <= 8; ++k) {
        char algorithm[8];
        wsprintf(algorithm, "ALG %d", k);
        Send(hDlg, ID_ALGORITHM, CB_ADDSTRING, 0, algorithm);
    }
    Send(hDlg, ID_ALGORITHM, CB_SETCURSEL, 0);
    totals = CountsLine(library->Counts());
    FillTags(hDlg);
    ShowPicked(hDlg);
    SetDialogKeys(hDlg, LIBRARY_KEYS, static_cast<int>(std::size(LIBRARY_KEYS)));
    SendDlgItemMessage(hDlg, ID_RESULTS, LB_SETTABSTOPS, static_cast<WPARAM>(std::size(RESULT_TAB_STOPS)),
                       FarPointer(RESULT_TAB_STOPS));
    Search(hDlg);
    SetFocus(GetDlgItem(hDlg, ID_FIND));
    return FALSE;   // the focus is set
}

void Cancelled(HWND hDlg)
{
    KeepFields(hDlg);
    if (auditioned && host->SendBack)
        host->SendBack();
    Close(hDlg, 2);
}

BOOL Command(HWND hDlg, WPARAM id, WORD notification)
{
    switch (id) {
    case ID_FIND:
    case ID_IN_FILE:
        if (notification == EN_CHANGE && !filling)
            Search(hDlg);
        break;
    case ID_KIND:
    case ID_ALGORITHM:
    case ID_TAG:
        if (notification == CBN_SELCHANGE)
            Search(hDlg);
        break;
    case ID_FAVOURITES:
    case ID_HIDDEN:
        CheckDlgButton(hDlg, static_cast<int>(id), !IsDlgButtonChecked(hDlg, static_cast<int>(id)));
        Search(hDlg);
        break;
    case ID_RESULTS:
        if (notification == LBN_SELCHANGE)
            SelectionChanged(hDlg);
        else if (notification == LBN_DBLCLK)
            Open(hDlg);
        break;
    case ID_TAGS:
    case ID_COMMENT:
        if (notification == EN_KILLFOCUS)
            KeepFields(hDlg);
        break;
    case ID_FAVOURITE: Favourite(hDlg); break;
    case ID_HIDE: Hide(hDlg); break;
    case ID_PLAY: PlayNote(); break;
    case CMD_NOTE_ON: NoteOn(); break;
    case CMD_NOTE_OFF: NoteOff(); break;
    case ID_SIMILAR: ShowSimilar(hDlg); break;
    case ID_DUPLICATES: ShowDuplicates(hDlg); break;
    case ID_IMPORT: Import(hDlg); break;
    case ID_PICK: Pick(hDlg); break;
    case ID_REMOVE: RemovePick(hDlg); break;
    case ID_NEW_BANK: NewBank(hDlg); break;
    case IDOK: Open(hDlg); break;
    case IDCANCEL: Cancelled(hDlg); break;
    default: break;
    }
    return TRUE;
}

}  // namespace

BOOL LIBRARY_DIAL(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: return Opening(hDlg);
    case WM_COMMAND: return library ? Command(hDlg, wParam, HIWORD(lParam)) : TRUE;
    default: return FALSE;
    }
}

LibraryOutcome RunLibraryWindow(HWND owner, const LibraryHost& opener)
{
    LibraryOutcome chosen;
    Library* opened = TheLibrary(owner);
    if (!opened)
        return chosen;
    library = opened;
    host = &opener;
    outcome = &chosen;
    ModalDialog("LIBRARY", LIBRARY_DIAL, owner);
    library = nullptr;
    host = nullptr;
    outcome = nullptr;
    lineRecords.clear();
    picked.clear();
    return chosen;
}
