// OpenFile: opening, creating and probing files by name, with handles for the POSIX read/write/lseek/close.
#pragma once
#include "win16.h"

constexpr UINT OF_READ = 0x0000;
constexpr UINT OF_WRITE = 0x0001;
constexpr UINT OF_READWRITE = 0x0002;
constexpr UINT OF_CREATE = 0x1000;
constexpr UINT OF_EXIST = 0x4000;
constexpr HFILE HFILE_ERROR = -1;

struct OFSTRUCT {
    BYTE cBytes;             // size of the record
    BYTE fFixedDisk;         // nonzero: the file is on a fixed disk
    UINT nErrCode;           // errno of a failed open, else 0
    BYTE reserved[4];
    char szPathName[128];    // the full path of the file, cut to 127 characters
};

// Opens lpFileName: OF_READ for reading, OF_WRITE for writing without
// emptying, OF_READWRITE for both, OF_CREATE to create it or empty an
// existing file, OF_EXIST to test that it exists (the file is closed again
// and 0 is returned). "\" in the name separates directories as "/" does.
// Only regular files open: anything else (a FIFO, a device, a directory) is
// refused at once (nErrCode EINVAL, or the reason the system gave). Returns a handle for read/write/lseek/close,
// or HFILE_ERROR with the reason in nErrCode.
HFILE OpenFile(LPCSTR lpFileName, OFSTRUCT* lpReOpenBuff, UINT wStyle);

// Reads from a handle until len bytes came, the file ended or reading
// failed; the count read.
long ReadAll(HFILE handle, char* buf, long len);
// Writes to a handle until len bytes went or writing failed; the count written.
long WriteAll(HFILE handle, const char* buf, long len);

// The name as this system spells paths: every "\" turned into "/".
void NativePath(const char* name, char* out, int size);

// Each directory and file of the path name ("\\" or "/" between them) that
// does not exist as spelled but does when case is ignored takes the spelling
// on disk (the first such entry in sorted order); the rest stays as typed.
// The result is kept within size characters with its terminator, else name
// stays as it is.
void MatchExistingCase(char* name, int size);
