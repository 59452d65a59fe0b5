// The patch library: every voice, performance and effect found on the disk, each distinct one once with every place it was found, searched, compared and reused.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "library_kind.h"

class Database;

// How opening a library went (see Library::Open).
enum class LibraryOpening {
    Opened,          // ready (made new when nothing was at the path)
    NotALibrary,     // a file of another program or no database at all: left untouched
    Damaged,         // a library SQLite finds damaged: left untouched
    NewerVersion,    // written by a newer Wexo: left untouched
    Busy,            // another Wexo held it longer than the wait
    CannotOpen,      // nothing can be made or opened at the path
};

struct LibraryOptions {
    int busyWaitMs = 3000;   // how long to wait for another Wexo that holds the library
};

// One place a record was found: a file, the bank of its kind there (1..;
// 0 for a record on its own), its slot (1..32; among the records on their
// own 1..), the name and the bank file's comment it had there.
struct LibraryPlace {
    std::int64_t id = 0;
    std::string file;       // absolute path; inside an archive ARCHIVE!ENTRY
    int bank = 0;
    int slot = 0;
    std::string name;       // as the instrument shows it
    std::string comment;
};
// "FILE:BANK:SLOT", as the command line and the window name a place.
std::string PlaceText(const std::string& file, int bank, int slot);

// One distinct record as a result list shows it.
struct LibraryEntry {
    std::int64_t id = 0;
    LibraryKind kind = LibraryKind::Voice;
    std::string name;       // the name of its first place, as the instrument shows it
    int algorithm = -1;     // voices 0..7 ("ALG 1".."ALG 8"); -1 for the others
    int places = 0;
    std::string file;       // its first place
    int bank = 0;
    int slot = 0;
    bool favourite = false;
    bool hidden = false;
    float distance = 0;     // Similar: how far from the voice asked about (0..1)
};

// Everything the library keeps of one record.
struct LibraryRecord {
    LibraryEntry entry;
    std::vector<std::uint8_t> data;   // the edit record(s) as first found (see LibraryKind)
    std::string comment;
    std::vector<std::string> tags;
    std::vector<LibraryPlace> places;
};

// What a search asks for. Text is a part of a name in any case; an empty
// text finds every record the other filters let through.
struct LibraryFilter {
    LibraryKind kind = LibraryKind::Voice;
    std::string text;
    int algorithm = -1;        // 0..7 only voices of that algorithm; -1 any
    std::string tag;           // only records with this tag; empty: any
    bool favouritesOnly = false;
    bool hiddenOnly = false;   // the hidden records only; otherwise only those not hidden
    std::string inFile;        // a part of the path of a file it was found in; empty: any
    int limit = 1000;
};

// What an import did.
struct LibraryImport {
    int files = 0;             // files that gave records, this time or an earlier one
    int records[LIBRARY_KINDS] = {};      // places found in them, by kind
    int newRecords[LIBRARY_KINDS] = {};   // distinct records the library did not have, by kind
    std::vector<std::pair<std::string, std::string>> refused;   // each file refused, with why
    bool stopped = false;      // the library could not be written (see Library::Problem)
};
// "imported N files: V voices (U new), P performances (Q new), E effects (F new); R files refused",
// with ", T tuning tables (G new)" before the files refused where there were some.
std::string ImportSummary(const LibraryImport& import);

// Called after each file: the file, how many of the files found are done, how many there are.
using ImportProgress = std::function<void(const std::string& file, int done, int total)>;

// Voices found in several places, and names that stand for records that sound different.
struct LibraryDuplicates {
    std::vector<LibraryEntry> severalPlaces;                  // most places first
    std::vector<std::vector<LibraryEntry>> sameNameDifferent; // one group per name, by name
};

// A performance's instrument and the voice it plays, where its file says which.
struct InstrumentVoice {
    int instrument = 0;           // 1..8
    int notes = 0;                // 0..8: how many notes it may play; 0 = not used
    int voiceNumber = 0;          // 0..159: I01..I32, A01..D32
    std::string voiceText;        // "I05", "B12"
    std::optional<LibraryEntry> voice;   // the voice of the bank that came with the performance
};

// Totals of the library.
struct LibraryCounts {
    int records[LIBRARY_KINDS] = {};   // distinct records, by kind (those kept for what the musician gave them too)
    int places = 0;
    int files = 0;
    int refusedFiles = 0;
};

class Library {
public:
    // Opens the library at path, making it (and its directory) when nothing
    // is there. A file that is there and is not a library of ours, is
    // damaged or is of a newer Wexo is never written: nullptr, with the
    // reason in `message` and `opening` saying which. Never throws.
    static std::unique_ptr<Library> Open(const std::string& path, LibraryOpening& opening, std::string& message,
                                         const LibraryOptions& options = {});
    ~Library();
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    const std::string& Path() const;
    // What went wrong with the last operation that failed, in words for a
    // musician ("The library ... is in use by another Wexo ..."); empty when none did.
    std::string Problem() const;
    bool Damaged() const;   // the last problem was damage found in the file

    // Imports files and folders (their files named .syx, .vce, .prf, .eff or
    // .zip in any case, at any depth; a file named here is read whatever its
    // name), and the same files inside .zip archives. Files are only read.
    // Each file is one transaction: a file read before with the same bytes
    // adds nothing; a file whose bytes changed has its places replaced; a
    // file that holds nothing to keep is recorded with the reason. Stops
    // (stopped) when the library cannot be written.
    LibraryImport Import(const std::vector<std::string>& paths, const ImportProgress& progress = {});

    // The distinct records the filter lets through: names that begin with
    // the text first, then those that hold it elsewhere, each group by name
    // (any case), at most filter.limit.
    std::vector<LibraryEntry> Find(const LibraryFilter& filter);
    // The voices nearest to voice id by VoiceDistance, best first, at most
    // count, the voice itself and hidden voices left out. Empty when id is no voice.
    std::vector<LibraryEntry> Similar(std::int64_t id, int count);
    LibraryDuplicates Duplicates(LibraryKind kind);

    std::optional<LibraryRecord> Record(std::int64_t id);
    // The record found at FILE:BANK:SLOT: FILE is a path or the end of one
    // ("bells.syx" matches ".../bells.syx"); several files that match are an
    // error. Of the kind given, or of any (a voice first) without one.
    // nullopt with Problem set when there is none or more than one.
    std::optional<std::int64_t> RecordAt(const std::string& place, std::optional<LibraryKind> kind = std::nullopt);
    // A performance's eight instruments and their voices (empty for no performance place).
    std::vector<InstrumentVoice> InstrumentVoices(std::int64_t performanceId);

    bool SetFavourite(std::int64_t id, bool favourite);
    bool SetHidden(std::int64_t id, bool hidden);
    bool SetComment(std::int64_t id, const std::string& comment);
    // The record's tags become these (blanks around each left out, empty ones and repeats dropped).
    bool SetTags(std::int64_t id, const std::vector<std::string>& tags);
    // Every tag in use, by name.
    std::vector<std::string> Tags();

    LibraryCounts Counts();
    std::vector<std::pair<std::string, std::string>> RefusedFiles();

    // A bank of the records (up to 32 of one kind, voices or performances),
    // as its bulk dump carries it: 4096 bytes of packed voices or 2432 of
    // performances, in the order given; the slots left over hold the voice
    // or performance of a new bank. Empty, with Problem set, for ids that
    // are unknown, of another kind, effects, or more than 32.
    std::vector<std::uint8_t> BankOf(const std::vector<std::int64_t>& ids, LibraryKind& kind);

    // The module's own state, seen inside library/ only.
    struct Impl;

private:
    explicit Library(std::unique_ptr<Database> database);
    std::unique_ptr<Impl> impl_;
};

// Where the library is: the file named by WEXO_LIBRARY, else the setting
// LibraryFile (the value given; empty when not set), else
// $XDG_DATA_HOME/wexo/library.sqlite (~/.local/share/wexo/library.sqlite).
std::string LibraryPathFor(const std::string& setting);
// A free name for a new library beside a file that cannot be used:
// library-2.sqlite, library-3.sqlite ... in the same directory.
std::string NewLibraryPathBeside(const std::string& path);
