// The library opened, one record with its places and tags, what the musician gives a record, totals, and where the library file is.
#include "library.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <system_error>

#include "library_impl.h"

namespace {

LibraryOpening OpeningOf(DatabaseOpening opening)
{
    switch (opening) {
    case DatabaseOpening::Opened: return LibraryOpening::Opened;
    case DatabaseOpening::NotALibrary: return LibraryOpening::NotALibrary;
    case DatabaseOpening::Damaged: return LibraryOpening::Damaged;
    case DatabaseOpening::NewerVersion: return LibraryOpening::NewerVersion;
    case DatabaseOpening::Busy: return LibraryOpening::Busy;
    case DatabaseOpening::CannotOpen: break;
    }
    return LibraryOpening::CannotOpen;
}

std::string Trimmed(const std::string& text)
{
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    const auto begin = std::find_if_not(text.begin(), text.end(), blank);
    const auto end = std::find_if_not(text.rbegin(), text.rend(), blank).base();
    return begin < end ? std::string(begin, end) : std::string();
}

}  // namespace

std::string PlaceText(const std::string& file, int bank, int slot)
{
    return file + ":" + std::to_string(bank) + ":" + std::to_string(slot);
}

LibraryEntry Library::Impl::EntryOf(const Statement& row, int first)
{
    LibraryEntry entry;
    entry.id = row.Integer(first);
    entry.kind = static_cast<LibraryKind>(row.Integer(first + 1));
    entry.name = row.Text(first + 2);
    entry.algorithm = static_cast<int>(row.Integer(first + 3));
    entry.places = static_cast<int>(row.Integer(first + 4));
    entry.file = row.Text(first + 5);
    entry.bank = static_cast<int>(row.Integer(first + 6));
    entry.slot = static_cast<int>(row.Integer(first + 7));
    entry.favourite = row.Integer(first + 8) != 0;
    entry.hidden = row.Integer(first + 9) != 0;
    return entry;
}

bool Library::Impl::RefreshRecord(std::int64_t id)
{
    Database& db = *database;
    Statement& places = db.Cached("SELECT id, name FROM places WHERE record = ?1 ORDER BY id");
    places.Bind(1, id);
    std::int64_t count = 0, first = 0;
    std::string name, names;
    while (places.Step()) {
        const std::string placeName = places.Text(1);
        if (count++ == 0) {
            first = places.Integer(0);
            name = placeName;
        }
        if (("\n" + names + "\n").find("\n" + placeName + "\n") == std::string::npos)
            names += (names.empty() ? "" : "\n") + placeName;
    }
    if (db.Problem().kind != DatabaseProblem::None)
        return false;
    if (count == 0) {
        Statement& drop = db.Cached(
            "DELETE FROM records WHERE id = ?1 AND favourite = 0 AND hidden = 0 AND comment = '' "
            "AND NOT EXISTS (SELECT 1 FROM tags WHERE record = ?1)");
        if (!drop.Bind(1, id).Run())
            return false;
        Statement& orphan = db.Cached("UPDATE records SET place_count = 0, first_place = NULL WHERE id = ?1");
        return orphan.Bind(1, id).Run();
    }
    Statement& update = db.Cached(
        "UPDATE records SET place_count = ?2, first_place = ?3, name = ?4, names = ?5 WHERE id = ?1");
    return update.Bind(1, id).Bind(2, count).Bind(3, first).Bind(4, name).Bind(5, names).Run();
}

Library::Library(std::unique_ptr<Database> database) : impl_(std::make_unique<Impl>())
{
    impl_->database = std::move(database);
}

Library::~Library() = default;

std::unique_ptr<Library> Library::Open(const std::string& path, LibraryOpening& opening, std::string& message,
                                       const LibraryOptions& options)
{
    DatabaseOpening databaseOpening = DatabaseOpening::CannotOpen;
    std::unique_ptr<Database> database = Database::Open(path, options.busyWaitMs, databaseOpening, message);
    opening = OpeningOf(databaseOpening);
    if (!database)
        return nullptr;
    return std::unique_ptr<Library>(new Library(std::move(database)));
}

const std::string& Library::Path() const { return impl_->database->Path(); }

std::string Library::Problem() const { return impl_->database->Problem().text; }

bool Library::Damaged() const { return impl_->database->Problem().kind == DatabaseProblem::Damaged; }

std::optional<LibraryRecord> Library::Record(std::int64_t id)
{
    Database& db = *impl_->database;
    db.ClearProblem();
    Statement& row = db.Cached(std::string("SELECT ") + Impl::ENTRY_COLUMNS + ", r.data, r.comment" + Impl::ENTRY_JOIN
                               + " WHERE r.id = ?1");
    row.Bind(1, id);
    if (!row.Step())
        return std::nullopt;
    LibraryRecord record;
    record.entry = Impl::EntryOf(row);
    record.data = row.Blob(10);
    record.comment = row.Text(11);
    row.Reset();
    Statement& tags = db.Cached("SELECT tag FROM tags WHERE record = ?1 ORDER BY tag");
    tags.Bind(1, id);
    while (tags.Step())
        record.tags.push_back(tags.Text(0));
    Statement& places = db.Cached(
        "SELECT p.id, f.path, p.bank, p.slot, p.name, p.comment FROM places p JOIN files f ON f.id = p.file "
        "WHERE p.record = ?1 ORDER BY p.id");
    places.Bind(1, id);
    while (places.Step())
        record.places.push_back({places.Integer(0), places.Text(1), static_cast<int>(places.Integer(2)),
                                 static_cast<int>(places.Integer(3)), places.Text(4), places.Text(5)});
    if (db.Problem().kind != DatabaseProblem::None)
        return std::nullopt;
    return record;
}

bool Library::SetFavourite(std::int64_t id, bool favourite)
{
    impl_->database->ClearProblem();
    impl_->index.SetFavourite(id, favourite);
    return impl_->database->Cached("UPDATE records SET favourite = ?2 WHERE id = ?1").Bind(1, id).Bind(2, favourite ? 1 : 0).Run();
}

bool Library::SetHidden(std::int64_t id, bool hidden)
{
    impl_->database->ClearProblem();
    impl_->index.SetHidden(id, hidden);
    return impl_->database->Cached("UPDATE records SET hidden = ?2 WHERE id = ?1").Bind(1, id).Bind(2, hidden ? 1 : 0).Run();
}

bool Library::SetComment(std::int64_t id, const std::string& comment)
{
    impl_->database->ClearProblem();
    return impl_->database->Cached("UPDATE records SET comment = ?2 WHERE id = ?1").Bind(1, id).Bind(2, comment).Run();
}

bool Library::SetTags(std::int64_t id, const std::vector<std::string>& tags)
{
    Database& db = *impl_->database;
    db.ClearProblem();
    if (!db.Begin())
        return false;
    bool done = db.Cached("DELETE FROM tags WHERE record = ?1").Bind(1, id).Run();
    std::vector<std::string> kept;
    for (const std::string& given : tags) {
        const std::string tag = Trimmed(given);
        if (done && !tag.empty()) {
            done = db.Cached("INSERT OR IGNORE INTO tags (record, tag) VALUES (?1, ?2)").Bind(1, id).Bind(2, tag).Run();
            kept.push_back(tag);
        }
    }
    if (!done || !db.Commit()) {
        db.Rollback();
        impl_->index.Clear();
        return false;
    }
    impl_->index.SetTags(id, kept);
    return true;
}

std::vector<std::string> Library::Tags()
{
    impl_->database->ClearProblem();
    std::vector<std::string> tags;
    Statement& all = impl_->database->Cached("SELECT DISTINCT tag FROM tags ORDER BY tag");
    while (all.Step())
        tags.push_back(all.Text(0));
    return tags;
}

LibraryCounts Library::Counts()
{
    Database& db = *impl_->database;
    db.ClearProblem();
    LibraryCounts counts;
    // The records as the index holds them: counted in memory, not read again.
    if (!impl_->index.Ensure(db))
        return counts;
    for (int kind = 0; kind < LIBRARY_KINDS; ++kind)
        counts.records[kind] = impl_->index.Count(static_cast<LibraryKind>(kind));
    Statement& totals = db.Cached(
        "SELECT (SELECT count(*) FROM places), (SELECT count(*) FROM files WHERE refused IS NULL), "
        "(SELECT count(*) FROM files WHERE refused IS NOT NULL)");
    if (totals.Step()) {
        counts.places = static_cast<int>(totals.Integer(0));
        counts.files = static_cast<int>(totals.Integer(1));
        counts.refusedFiles = static_cast<int>(totals.Integer(2));
        totals.Reset();
    }
    return counts;
}

std::vector<std::pair<std::string, std::string>> Library::RefusedFiles()
{
    impl_->database->ClearProblem();
    std::vector<std::pair<std::string, std::string>> refused;
    Statement& all = impl_->database->Cached("SELECT path, refused FROM files WHERE refused IS NOT NULL ORDER BY path");
    while (all.Step())
        refused.emplace_back(all.Text(0), all.Text(1));
    return refused;
}

std::string LibraryPathFor(const std::string& setting)
{
    if (const char* named = std::getenv("WEXO_LIBRARY"); named && *named)
        return named;
    if (!setting.empty())
        return setting;
    std::filesystem::path data;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        data = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        data = std::filesystem::path(home) / ".local" / "share";
    else
        data = ".";
    return (data / "wexo" / "library.sqlite").string();
}

std::string NewLibraryPathBeside(const std::string& path)
{
    const std::filesystem::path given(path);
    std::error_code error;
    for (int n = 2;; ++n) {
        const std::filesystem::path candidate = given.parent_path() / ("library-" + std::to_string(n) + ".sqlite");
        if (!std::filesystem::exists(candidate, error) && !error)
            return candidate.string();
        if (error)
            return candidate.string();
    }
}
