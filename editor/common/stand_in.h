// An editor's record in its dump file and where it came from: the instrument (or the musician's own choice), or a stand-in the instrument never gave.
#pragma once
#include <functional>
#include <string>

// Where the record an editor opens with comes from.
enum class RecordOrigin {
    DumpFile,     // its dump file, which holds a record the instrument took: sent whole as the editor opens
    Instrument,   // the instrument answered the request for it
    StandIn,      // neither: the stand-in, or the one a dump file kept from an earlier opening; never sent whole
};

// Opens an editor's record of `size` bytes. A dump file (in the home
// directory) that holds a record the instrument took gives it; otherwise the
// instrument is asked (receive: 0 when it answered, its failure reported
// there), as when there is no dump file; when it does not answer, the record
// is the stand-in the dump file kept (the musician's edits of it included)
// or, without one, what makeStandIn puts in. The record is changed only by
// what it opens with.
RecordOrigin OpenEditorRecord(const char* dumpFile, char* record, int size, const std::function<int(char*)>& receive,
                              const std::function<void(char*)>& makeStandIn);

// Writes the record to its dump file in the home directory as the editor
// closes (a failure is not reported), and remembers whether it is a stand-in
// that the next opening must not send: a mark beside it, NAME.stand-in,
// which goes once the file holds a record the instrument took.
void CloseEditorRecord(const char* dumpFile, const char* record, int size, bool standIn);

// The mark's file: NAME.stand-in beside the dump file in the home directory.
std::string StandInMarkOf(const char* dumpFile);
