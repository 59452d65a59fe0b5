// The user profile (WIN.INI): named keys in sections of an INI file.
#pragma once
#include <string>

#include "win16.h"

// A profile that is not a regular file reads as an empty one.
// Copies the key's value (or lpDefault when the section or key is missing)
// into lpReturnedString, cut to nSize - 1 characters and terminated; returns
// the number of characters copied. nSize <= 0 copies nothing.
int GetProfileString(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault, LPSTR lpReturnedString, int nSize);
// The key's value read as a decimal number (its leading digits; none gives
// 0), or nDefault when the section or key is missing.
UINT GetProfileInt(LPCSTR lpAppName, LPCSTR lpKeyName, int nDefault);
// Sets the key to lpString, adding the section or key when missing; a null
// lpString removes the key, a null lpKeyName the whole section. Every other
// line of the file is kept, and the file is replaced atomically (a symbolic
// link to it stays a link to the file rewritten). FALSE when the file cannot
// be written: it may not be written (read-only), its directory cannot be
// made or written, or it is not a regular file; the file stays as it was,
// and the value written still reads back for the rest of the run (a null
// lpString: the key reads as missing), until a write of that key succeeds.
BOOL WriteProfileString(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpString);

// Where the profile lives: the file named by WEXO_INI, else
// $XDG_CONFIG_HOME/wexo/win.ini, else ~/.config/wexo/win.ini.
std::string ProfilePath();
