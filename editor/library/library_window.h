// The "&Library" window: every voice, performance and effect found on the disk, searched while typing, heard with a click, opened, compared, tagged and picked for a new bank.
#pragma once
#include <cstdint>
#include <vector>

#include "library.h"
#include "user.h"

// The menu command that opens the window, in the main window's and the editors' menus.
constexpr WPARAM CMD_LIBRARY = 670;
// How many results the window lists at most.
constexpr int LIBRARY_WINDOW_RESULTS = 500;

// Where the window was opened from: what it may open, and what goes back to
// the instrument when it closes after an audition.
struct LibraryHost {
    bool opens[LIBRARY_KINDS] = {};   // the kinds Open (Enter, a double click) hands back
    LibraryKind firstKind = LibraryKind::Voice;   // the kind shown when it opens
    // Sends the record the opener holds back to the edit buffer, after the
    // window sent others there to be heard; null: nothing is sent back.
    void (*SendBack)() = nullptr;
};

// What the musician chose before the window closed.
struct LibraryOutcome {
    enum class What { Nothing, Open, NewBank } what = What::Nothing;
    LibraryKind kind = LibraryKind::Voice;
    std::vector<std::uint8_t> record;                 // Open: the record's data (see LibraryKind)
    std::vector<std::vector<std::uint8_t>> bank;      // NewBank: the picked records' data, in order (1..32)
};

// Runs the window "LIBRARY" owned by owner on the run's library (see
// TheLibrary; nothing opens when it cannot be used). Clicking a result sends
// it to the instrument's edit buffer; Play and the space bar sound a note.
LibraryOutcome RunLibraryWindow(HWND owner, const LibraryHost& host);

BOOL LIBRARY_DIAL(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
