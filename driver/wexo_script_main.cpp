// wexo-script: runs the program from a script of user actions (a file named as the argument, else standard input).
#include <fstream>
#include <iostream>
#include <string_view>

#include "script_driver.h"
#include "wexo_entry.h"

namespace {
constexpr const char* USAGE =
    "usage: wexo-script [SCRIPT]   (standard input without SCRIPT)\n"
    "Runs Wexo without a screen from a script of user actions, one per line, and prints what it did.\n";
}

int main(int argc, char** argv)
{
    if (argc == 2 && std::string_view(argv[1]) == "--help") {
        std::cout << USAGE;
        return 0;
    }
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
