// The on-screen keyboard: a small modeless window of five octaves that plays the instrument with the mouse and the computer keys.
#pragma once
#include "user.h"

// The command that opens it, in the "&Edit" menu of every editor and the main window's "F&unction".
constexpr WORD CMD_KEYBOARD = 654;

// Opens the keyboard window "KEYBOARD" beside the window `from` (owned by
// the top-level window above it, so that it stays open while editors come
// and go), or gives it the focus when it is open already.
void ShowKeyboard(HWND from);
// The keyboard window while it is open, else 0.
HWND KeyboardWindow();
// Ends every note the keyboard holds, sustained ones too (an editor closes);
// the window stays open.
void EndKeyboardNotes();

// The window's dialog procedure. A click or drag on the keys plays them
// (released when the button goes up), at the velocity of its slider, on
// the device number's channel; the computer keys play the two rows of
// soft synths while it has the focus; with "Sustain" on, keys let go go on
// sounding until it is switched off. Closing it ends every note it holds.
BOOL KEYBOARD_DIAL(HWND hDlg, UINT mess, WPARAM wParam, LPARAM lParam);

// The MIDI note of the keyboard's lowest key now (a C: 0, 12 .. 60).
int KeyboardLowestNote();
