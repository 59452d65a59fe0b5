// The MicroTune editor: the instrument's two user micro-tuning tables with where they came from, its dialog procedure, and the command that runs it.
#pragma once
#include <cstdint>

#include "microtune.h"
#include "user.h"

// The editor's record: both user tables, and whether the instrument gave
// each (its answer, a dump file of an earlier run, or a table the musician
// put in whole). A table it did not give is the equal-tempered stand-in: it
// is shown and its keys may be changed one by one, but it is never sent as a
// dump nor kept in a dump file. The record lives for the whole run and
// passes between runs through MCRTE0.DMP and MCRTE1.DMP (the bare table bytes).
struct MICROTUNE {
    MicroOctaveTable octave;
    MicroFullTable full;
    std::uint8_t octaveGiven;   // 1 given, 0 the stand-in
    std::uint8_t fullGiven;
};
static_assert(sizeof(MICROTUNE) == 24 + 256 + 2);

extern MICROTUNE mt;

BOOL MICROTUNE_DIAL(HWND hDlg, UINT mess, WPARAM wParam, LPARAM lParam);
// Runs "MICROTUNE" as a modal dialog owned by hWin: the command "&MicroTune"
// of the main window and of the editors.
void ShowMicroTuneEditor(HWND hWin);
