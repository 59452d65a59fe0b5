// The home directory of this run: where the editors keep their dump files and where a printer file named without a directory goes.
#pragma once
#include <string>

// Takes the current directory as the home directory, as an absolute path;
// the main window does this once it has moved there at start.
void KeepHomeDirectory();
// Makes home (a directory as Configure keeps it, "\" or "/"; a relative one
// from the home directory kept) the home directory now, as the start does:
// the current directory moves there, and every dump file (NAME.DMP) of the
// home directory left that the new one lacks is copied there, so that each
// editor opens as it was left. False, changing nothing, when home names no
// directory that can be entered.
bool MoveHome(const char* home);
// The home directory kept, or empty when none was (the names below then stay
// relative to the current directory).
const std::string& HomeDirectory();
// A file of the home directory: name itself when it is absolute or no home
// directory was kept, else the home directory and name. However far the file
// dialogs walk, the dump files stay where the program keeps them.
std::string InHome(const char* name);
