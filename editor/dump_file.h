// Writing a file whole or not at all: a new copy beside it, renamed into place.
#pragma once

// Writes the len bytes to the file name ("\" separates directories as "/"
// does) through a new copy beside it, which then replaces the file; a file
// that was there keeps its permissions, and a name that is a symbolic link
// has the file it points to replaced. 0 when all bytes are in place; -1 when
// the name is empty, the copy cannot be made or written whole (a full disk),
// or it cannot be renamed: the file is then exactly as it was and no copy is
// left behind.
int WriteWholeFile(const char* name, const char* bytes, int len);
