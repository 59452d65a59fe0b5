// Keys a dialog answers itself whatever control has the focus, as an accelerator table gives them: each is one of its commands.
#pragma once
#include "win16.h"

constexpr WORD VK_SPACE = 0x20;   // letters and digits are their own codes, 'A'..'Z', '0'..'9'

// One key of a dialog: pressed with exactly the modifiers named, it gives
// the dialog WM_COMMAND with cmd in wParam and 1 in the high word of lParam
// (the mark of a command that came from a key, not from a menu or control).
struct ACCEL {
    BYTE fVirt;   // FVIRTKEY, the modifiers, and FNOTINTEXT or FRELEASE
    WORD key;     // a virtual-key code
    WORD cmd;
};
constexpr BYTE FVIRTKEY = 0x01;
constexpr BYTE FSHIFT = 0x04;
constexpr BYTE FCONTROL = 0x08;
constexpr BYTE FALT = 0x10;
// Not while the musician types: an edit box (or the edit line of a combo
// box) with the focus keeps the key for itself.
constexpr BYTE FNOTINTEXT = 0x20;
// On the key's release, whatever modifiers are held then. While a key that
// has such an entry is held, its repeated presses are the dialog's and give
// nothing, so that one press and one release make one pair of commands.
constexpr BYTE FRELEASE = 0x40;

// The dialog's keys from now on: the count entries of table, which must
// stay valid while the dialog runs (a constexpr table); nullptr or a count
// of 0 for none. A top-level window (the main window) takes keys the same
// way, for its menu's commands; any other handle is ignored. The keys go
// with the window: another that gets its handle later has none.
void SetDialogKeys(HWND hDlg, const ACCEL* table, int count);

enum class KeyMotion { Press, Repeat, Release };

// A key pressed, repeated by holding it, or released in the dialog, with
// the modifiers held (FSHIFT, FCONTROL, FALT); typing: an edit box has the
// focus. Posts the dialog's command for it, as user input, when its table
// has one. True when the key is the dialog's (the backend then gives it to
// no control): a command was posted, or the key is a held one's repeat or
// release. False for a dialog that takes input no more (disabled).
bool UserDialogKey(HWND dialog, WORD key, BYTE modifiers, KeyMotion motion, bool typing);

// Whether the control with the focus is one the musician types into: an
// edit box, or a combo box with an edit line.
bool FocusTakesTyping();
