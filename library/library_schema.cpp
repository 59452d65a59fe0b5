// The library's tables, version by version: each migration takes the schema one version further.
#include "library_schema.h"

#include <iterator>
#include <string>

#include "library_database.h"

namespace {

// Migration k takes a library of version k to version k + 1. A migration
// once released is never changed: a change of the schema is a new one.
constexpr const char* MIGRATIONS[] = {
    // 1: files, the distinct records, every place each was found, tags.
    R"sql(
CREATE TABLE files (
    id INTEGER PRIMARY KEY,
    path TEXT NOT NULL UNIQUE,        -- absolute; a file inside an archive: ARCHIVE!ENTRY
    size INTEGER NOT NULL,
    content INTEGER NOT NULL,         -- a hash of its bytes: an unchanged file is not read again
    refused TEXT                      -- why nothing of it was taken; NULL when it was
);
CREATE TABLE records (
    id INTEGER PRIMARY KEY,
    kind INTEGER NOT NULL,            -- 0 voice, 1 performance, 2 effect
    fingerprint INTEGER NOT NULL,     -- a hash of the parameters that make its sound (its name left out)
    data BLOB NOT NULL,               -- the edit record(s) as first found, name included
    name TEXT NOT NULL COLLATE NOCASE,   -- the name of its first place, as the instrument shows it
    names TEXT NOT NULL,              -- every name it was found under, one a line
    algorithm INTEGER NOT NULL,       -- voices 0..7; -1 for the others
    place_count INTEGER NOT NULL DEFAULT 0,
    first_place INTEGER,              -- the place shown for it
    favourite INTEGER NOT NULL DEFAULT 0,
    hidden INTEGER NOT NULL DEFAULT 0,
    comment TEXT NOT NULL DEFAULT ''
);
CREATE INDEX records_by_fingerprint ON records (kind, fingerprint);
CREATE INDEX records_by_name ON records (kind, hidden, name);
CREATE TABLE places (
    id INTEGER PRIMARY KEY,
    record INTEGER NOT NULL REFERENCES records (id) ON DELETE CASCADE,
    file INTEGER NOT NULL REFERENCES files (id) ON DELETE CASCADE,
    kind INTEGER NOT NULL,
    bank INTEGER NOT NULL,            -- 1.. the banks of its kind in the file; 0 a record on its own
    slot INTEGER NOT NULL,            -- 1..32 in its bank; 1.. among the records on their own
    name TEXT NOT NULL,               -- as the instrument shows it
    comment TEXT NOT NULL DEFAULT '', -- the bank file's comment of that entry
    voice_bank INTEGER,               -- performances: the voice bank of the same file they came with
    UNIQUE (file, kind, bank, slot)
);
CREATE INDEX places_by_record ON places (record);
CREATE TABLE tags (
    record INTEGER NOT NULL REFERENCES records (id) ON DELETE CASCADE,
    tag TEXT NOT NULL COLLATE NOCASE,
    PRIMARY KEY (record, tag)
) WITHOUT ROWID;
CREATE INDEX tags_by_tag ON tags (tag);
)sql",
};

}  // namespace

int LatestSchemaVersion() { return static_cast<int>(std::size(MIGRATIONS)); }

bool MigrateSchema(Database& database, int from)
{
    if (!database.Begin())
        return false;
    for (int version = from; version < LatestSchemaVersion(); ++version) {
        if (!database.Execute(MIGRATIONS[version])) {
            database.Rollback();
            return false;
        }
    }
    // Pragmas take no bound values; both numbers are the program's own.
    const std::string stamp = "PRAGMA application_id = " + std::to_string(LIBRARY_APPLICATION_ID)
        + "; PRAGMA user_version = " + std::to_string(LatestSchemaVersion()) + ";";
    if (!database.Execute(stamp.c_str())) {
        database.Rollback();
        return false;
    }
    return database.Commit();
}
