// The open dialog "OpenDlg": a bank file name chosen from a listing of a pattern, with the directories to walk.
#pragma once
#include "user.h"

constexpr int FILE_NAME_SIZE = 128;   // a path of at most 127 characters and its terminator
constexpr int FILE_SPEC_SIZE = 13;    // a pattern of at most 12 characters
constexpr int FILE_EXT_SIZE = 5;      // a default extension: "." and at most three characters

// Items of both file dialogs.
constexpr int FILE_DLG_NAME_CAPTION = 101;
constexpr int FILE_DLG_NAME = 102;        // edit field: the name or a new pattern
constexpr int FILE_DLG_DIR_CAPTION = 103;
constexpr int FILE_DLG_DIR = 104;         // the current directory
constexpr int FILE_DLG_FILES = 105;       // matching files, "[..]" and the subdirectories
constexpr UINT FILE_DLG_LISTING = DDL_DRIVES | DDL_DIRECTORY;   // 0x4010

// Callers set DefSpec and the buffer of DefExt, run "OpenDlg" with OPENDLG
// and, when it ends with 1, take the name from OpenName. All keep their
// values from one run to the next.
extern char OpenName[FILE_NAME_SIZE];   // the name last chosen (a file in another case than typed: its own spelling); empty at start
extern char DefSpec[FILE_SPEC_SIZE];    // the pattern listed; "*.*" at start
extern char* DefExt;                    // FILE_EXT_SIZE characters; ".xxx" at start
extern char DefPath[FILE_NAME_SIZE];    // directory entered at the next listing; empty at start
// Files listed beside those of DefSpec while it is the caller's pattern:
// "*.syx" for a bank that opens from its bulk dump; empty (as at start) for
// none. A pattern the user types is listed alone: it empties DefMoreSpec.
extern char DefMoreSpec[FILE_SPEC_SIZE];

// Ends with 1 (the name is in OpenName) or 2 (cancelled). A name with "*"
// or "?" is a new pattern, listed; the name of a directory is entered and
// listed with the same pattern; the dialog stays open for both.
BOOL OPENDLG(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);

// Lists DefPath + DefSpec (and the files of DefMoreSpec) in the file list
// with the current directory in its text, and puts DefSpec into the name field; DefPath is then emptied, having
// been entered. A DefPath that cannot be entered from the current directory
// leaves list and directory as they were.
void UpdateListBox(HWND hDlg);
// Splits lpSrcFileName after its last ":", "\" or "/": the directory part
// (with that character) into lpDestPath, the rest into lpDestFileName; without
// one the directory part is empty. Each destination must hold as many
// characters as the source.
void SeparateFile(HWND hDlg, char* lpDestPath, char* lpDestFileName, const char* lpSrcFileName);
// The extension of the pattern Name (from its first ".") becomes the default
// extension in Ext, unless it has a wildcard, Name has no ".", or it is longer
// than FILE_EXT_SIZE - 1 characters: Ext is then left as it was.
void ChangeDefExt(char* Ext, const char* Name);
// Appends Ext to the name in the FILE_NAME_SIZE buffer Name when it has no
// "." anywhere; a name the extension would not fit after stays as it is.
void AddExt(char* Name, const char* Ext);
