// wexo-script: runs the program from a script of user actions (a file named as the argument, else standard input).
#include <fstream>
#include <iostream>
#include <string_view>

#include "qt_sheet_pdf.h"
#include "script_actions.h"
#include "script_driver.h"
#include "wexo_entry.h"

namespace {
constexpr const char* USAGE =
    "usage: wexo-script [SCRIPT]   (standard input without SCRIPT)\n"
    "Runs Wexo without a screen from a script of user actions, one per line, and prints what it did.\n";

constexpr const char* ACTIONS_HEAD =
    "\nActions (IDs are those of the active window: the innermost open dialog, else the main window;\n"
    "words are matched regardless of case):\n";

constexpr const char* OUTPUT =
    "\nWhat it prints, one line for each thing the program did, in order:\n"
    "  out: F0 43 10 12 27 1F F7  a message sent through the MPU-401 to the instrument\n"
    "  box: CAPTION | TEXT        a message box\n"
    "  open: NAME                 a dialog started (its template name)\n"
    "  close: NAME = RESULT       a dialog ended, with its result\n"
    "  title: TEXT                a window took a new title\n"
    "  help: FILE                 the help page shown\n"
    "  state: ...                 what show and dump print\n"
    "  error: ...                 a line that cannot be carried out, or a program that does not end\n"
    "After the last line Escape goes to each open dialog, then the main window is closed.\n"
    "Exit status 0 when every line was carried out and the program ended well, else 1.\n";
} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::string_view(argv[1]) == "--help") {
        std::cout << USAGE << ACTIONS_HEAD << ScriptUsage() << OUTPUT;
        return 0;
    }
    // "Export sheet as PDF..." draws with Qt, on its offscreen platform.
    const QtSheetPdf pdf;
    if (argc > 2) {
        std::cerr << USAGE;
        return 2;
    }
    if (argc == 1)
        return RunScript(std::cin, std::cout, WexoProgramEntry);
    std::ifstream script(argv[1]);
    if (!script) {
        std::cerr << "wexo-script: cannot read " << argv[1] << '\n';
        return 2;
    }
    return RunScript(script, std::cout, WexoProgramEntry);
}
