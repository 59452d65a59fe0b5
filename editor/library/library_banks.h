// Records picked in the Library window made into the voice or performance librarian's bank: new, unsaved, the rest of its slots as New Bank makes them.
#pragma once
#include <cstdint>
#include <vector>

#include "user.h"

// The voices (VCED then ACED bytes each, 1..32 of them) become the voice
// librarian's bank, in order, from slot 1; the slots after them hold "INIT
// VOICE". The bank has no file and its changes are not saved, so that
// leaving it asks to save it. A bank with changes no file has is asked about
// first (Save changes to bank ...?): false, nothing changed, on Cancel.
bool TakeVoiceBank(HWND hDlg, const std::vector<std::vector<std::uint8_t>>& voices);
// The same for performances (PCED bytes each) in the performance librarian; the rest "INIT-INIT!".
bool TakePerformanceBank(HWND hDlg, const std::vector<std::vector<std::uint8_t>>& performances);
