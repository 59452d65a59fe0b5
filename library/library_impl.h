// What the library's operations share inside the module: the database and the few statements more than one of them runs.
#pragma once
#include <memory>
#include <string>

#include "library.h"
#include "library_database.h"
#include "search_index.h"

struct Library::Impl {
    std::unique_ptr<Database> database;
    SearchIndex index;   // the records in memory for Find and Similar

    // The entry columns of a record with its first place, for the SELECTs that list records.
    static constexpr const char* ENTRY_COLUMNS =
        "r.id, r.kind, r.name, r.algorithm, r.place_count, f.path, p.bank, p.slot, r.favourite, r.hidden";
    static constexpr const char* ENTRY_JOIN =
        " FROM records r LEFT JOIN places p ON p.id = r.first_place LEFT JOIN files f ON f.id = p.file";

    // The entry of the row a statement over ENTRY_COLUMNS stands on, its columns from `first` on.
    static LibraryEntry EntryOf(const Statement& row, int first = 0);

    // Brings a record's place count, first place, name and names up to date
    // with its places; a record left without places and without anything the
    // musician gave it (tags, favourite, hidden, comment) goes. False on a failure.
    bool RefreshRecord(std::int64_t id);
};
