// The engine of wexo-script: runs the program on the headless backend from a script of user actions and prints what it observes.
#pragma once
#include <iosfwd>

// Runs entry (the program: it creates its main window and runs its message
// loop) with the headless backend in place, carrying out one line of script
// at each wait for input, and writes one line to out for everything it
// observes, in the order it happens:
//   out: F0 43 10 12 27 1F F7      a message sent through the MPU-401 to the instrument
//   box: CAPTION | TEXT            a message box (answered as the script said, else its first button)
//   open: NAME                     a dialog started, by the template name the program asked for
//   close: NAME = RESULT           a dialog ended with the value given to EndDialog
//   title: TEXT                    a dialog or main window took a new title
//   help: FILE                     the help page shown
//   state: ...                     show and dump (control_state.h)
//   error: ...                     a line that cannot be carried out, or a program that does not end
// Script lines: every verb and its arguments are in ScriptUsage()
// (script_actions.h), which wexo-script --help prints; ids are those of the
// active window (the innermost running dialog, else the main window), words
// are matched regardless of case.
// Lines that steer the machine or answer boxes before the first that needs a
// window are carried out before the program starts. After the last line
// Escape goes to the innermost dialog until none is left, then the main
// window is closed; a program still running after a bounded number of waits
// is told no input will come.
// Returns 0 when every line was carried out, the program ended and entry
// returned 0; 1 otherwise (also for a null entry, with an error line). The
// hooks it installs are taken away again, and the backend in use before.
int RunScript(std::istream& script, std::ostream& out, int (*entry)());
