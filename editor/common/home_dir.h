// The home directory of this run: where the editors keep their dump files and where a printer file named without a directory goes.
#pragma once
#include <string>

// Takes the current directory as the home directory, as an absolute path;
// the main window does this once it has moved there at start.
void KeepHomeDirectory();
// The run of the program is over: no home directory is kept any more.
void ForgetHomeDirectory();
// The home directory kept, or empty when none was (the names below then stay
// relative to the current directory).
const std::string& HomeDirectory();
// A file of the home directory: name itself when it is absolute or no home
// directory was kept, else the home directory and name. However far the file
// dialogs walk, the dump files stay where the program keeps them.
std::string InHome(const char* name);
