// The program on the screen: Wexo's own code running on the Qt backend.
#include <cstdio>
#include <cstring>

#include "qt_backend.h"
#include "qt_sheet_pdf.h"
#include "wexo_entry.h"

namespace {
constexpr const char* USAGE =
    "usage: wexo [--help]\n"
    "Wexo, the editor and librarian for the Yamaha TX81Z: opens its main window.\n"
    "Settings: the profile named by WEXO_INI, else $XDG_CONFIG_HOME/wexo/win.ini, section [Wexo].\n";
}

int main(int argc, char** argv)
{
    for (int k = 1; k < argc; ++k) {
        if (std::strcmp(argv[k], "--help") == 0) {
            std::fputs(USAGE, stdout);
            return 0;
        }
    }
    const QtSheetPdf pdf;   // "Export sheet as PDF..." draws with Qt
    return RunOnQt(argc, argv, WexoProgramEntry);
}
