// The library of this run: opened the first time the Library window opens, kept open until the program ends; a file that cannot be used is never overwritten.
#pragma once
#include "library.h"
#include "user.h"

// The setting in [Wexo] that names another library file.
constexpr const char* LIBRARY_FILE_KEY = "LibraryFile";

// The library (see LibraryPathFor), opened when it is not yet. A file that is
// no library of Wexo, a damaged one or one of a newer Wexo is left as it is:
// the box says so and offers to start a new library beside it (OK opens
// library-2.sqlite there ... and makes it the LibraryFile setting). A library
// another Wexo holds, or one that cannot be made, is said so in a box.
// nullptr then, or when the offer is declined.
Library* TheLibrary(HWND owner);
// Closes the library of this run (the next TheLibrary opens it again).
void CloseTheLibrary();
