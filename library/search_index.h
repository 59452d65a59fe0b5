// The library's records held in memory for searching while the musician types and for Similar: read from the database once, kept until it changes.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "library.h"

class Database;

class SearchIndex {
public:
    // Reads every record (and, for Similar, every voice's sound) when the
    // index is empty or another program changed the database since; false,
    // with the database's problem set, when it cannot be read.
    bool Ensure(Database& database);
    bool EnsureSounds(Database& database);
    // Forgets everything: the next search reads the records again.
    void Clear();

    // The records the filter lets through (its inFile aside), ranked as
    // Library::Find ranks them; their places are read for them.
    std::vector<LibraryEntry> Find(const LibraryFilter& filter, Database& database);
    // The voices nearest to voice id (ids and distances), as Library::Similar ranks them.
    std::vector<std::pair<float, std::int64_t>> Nearest(std::int64_t id, int count) const;
    // How many records of the kind there are.
    int Count(LibraryKind kind) const;
    // The entry of record id; an empty one (id 0) when the index has none.
    LibraryEntry Entry(std::int64_t id, Database& database);

    // What the musician changed, kept in step without reading again.
    void SetFavourite(std::int64_t id, bool favourite);
    void SetHidden(std::int64_t id, bool hidden);
    void SetTags(std::int64_t id, const std::vector<std::string>& tags);

private:
    // One record. Its names live in names_ (as shown) and keys_ (in
    // capitals, each name between two line ends), at the same offset.
    struct Record {
        std::int64_t id;
        std::uint32_t keys;       // offset of its names in keys_ and names_
        std::uint16_t keysSize;   // "\nNAME\nOTHER\n"
        std::uint8_t nameSize;    // the first name: the one shown
        std::int8_t kind;
        std::int8_t algorithm;
        bool favourite;
        bool hidden;
    };
    std::string_view Keys(const Record& record) const { return {keys_.data() + record.keys, record.keysSize}; }
    std::string_view SortKey(const Record& record) const { return {keys_.data() + record.keys + 1, record.nameSize}; }
    Record* Find(std::int64_t id);
    const Record* Find(std::int64_t id) const;
    LibraryEntry EntryOf(const Record& record, Database& database) const;
    bool Stale(Database& database);
    void SortRecords();

    std::vector<Record> records_;        // by id
    std::string keys_, names_;
    std::vector<std::uint32_t> order_;   // records_ by name in capitals, then id: the order of the results
    std::unordered_map<std::int64_t, std::vector<std::string>> tags_;   // in capitals, of the records that have some
    bool loaded_ = false;
    std::int64_t dataVersion_ = -1;   // the database's data_version when read

    // Similar: every voice's sound bytes, 100 each, in the order of soundIds_.
    std::vector<std::int64_t> soundIds_;
    std::vector<std::array<std::uint8_t, 100>> sounds_;
    bool soundsLoaded_ = false;
};
