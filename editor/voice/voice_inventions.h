// The voice editor's inventions in its Edit menu: Randomize, the Mutate, Morph and Breed dialogs, and the randomness they share.
#pragma once
#include "user.h"
#include "voice_invention.h"

// Commands of the voice editor's "&Edit" menu (both pages).
constexpr WORD CMD_RANDOMIZE = 650, CMD_MUTATE = 651, CMD_MORPH = 652, CMD_BREED = 653;

// Puts the four commands into page 1's Edit menu, before "&Compare": the
// menu bar it shares with the other editors has none of them.
void AddInventionsToMenu(HWND hDlg);

// One of the four commands on a page of the voice editor: Randomize makes a
// new voice, sends it and makes it one step of the history; the others run
// their dialog owned by hDlg. False for any other id (nothing done).
bool InventionCommand(HWND hDlg, WPARAM id);

// The voice editor opens: the randomness is seeded from the number under
// RandomSeed in [Wexo], so that a result can be repeated, else (no key, or
// no number there) from the clock; the dialogs' choices (amounts, keeps,
// the way to breed) start afresh and last until the editor closes.
void StartInventions();
InventionRandom& Inventions();
// Each dialog's choices back to their first (StartInventions calls them).
void ForgetMutateChoices();
void ForgetBreedChoices();

// The dialogs' procedures ("MUTATE", "MORPH", "BREED").
BOOL MUTATE_DIAL(HWND hDlg, UINT mess, WPARAM wParam, LPARAM lParam);
BOOL MORPH_DIAL(HWND hDlg, UINT mess, WPARAM wParam, LPARAM lParam);
BOOL BREED_DIAL(HWND hDlg, UINT mess, WPARAM wParam, LPARAM lParam);

// What the three dialogs share: the keys of their dialog (Ctrl+Z, Ctrl+Y,
// the space bar held), given to the editor's session; false for another command.
void SetInventionKeys(HWND hDlg);
bool InventionKeyCommand(WPARAM id);
