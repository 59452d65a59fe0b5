// Replacing a file whole: the new contents go into a copy beside it that is renamed over it only once all of it is written.
#pragma once
#include <string>

#include "win16.h"

// One replacement of a file. The copy is made in the directory of the file
// that is replaced: for a symbolic link, the file it points to (the link
// stays a link); the copy takes that file's permissions, or those of a new
// file when there is none yet. Where the file system allows it the copy is
// an unnamed file, named into the directory only once it is whole, so that
// a save that is killed leaves nothing behind; elsewhere it is
// NAME.wexo-new-XXXXXX, held locked while the save lasts, and such a copy
// that no save holds any more is removed when the file is next replaced.
class FileReplacement {
public:
    // Starts replacing path. It fails (Ready() false, nothing touched) when
    // the path names something that is not a regular file, a file this
    // program may not write, or a directory where no copy can be made.
    explicit FileReplacement(const char* path);
    // A replacement not committed is abandoned: the copy goes, the file stays.
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    bool Ready() const;
    // The copy's handle for write and lseek; HFILE_ERROR when not Ready.
    HFILE Handle() const;
    // Writes len bytes at the copy's current position; false when not all went.
    bool Write(const char* data, long len);
    // Flushes the copy to the disk and renames it over the file: 0, or -1
    // with the file as it was (a failed earlier Write fails the commit too).
    int Commit();

private:
    bool NameTheCopy();

    std::string target_;   // the file that is replaced
    std::string copy_;     // the copy's name until it is renamed into place; empty while it has none
    int handle_ = -1;
    bool failed_ = false;
};

// Why no replacement of path can start, in words for a musician: "It is a
// directory.", "Its directory does not exist.", ...
std::string WhyNotReplaceable(const std::string& path);

// True when name (a file name without its directory) is that of a copy a
// replacement makes beside its file: NAME.wexo-new-XXXXXX. No listing shows them.
bool IsReplacementCopyName(const char* name);

// True when path names an existing regular file (through symbolic links).
bool IsRegularFile(const char* path);
// True when nothing is at path, or a regular file is there.
bool IsRegularOrMissing(const char* path);
