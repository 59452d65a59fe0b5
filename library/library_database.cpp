// Opening the library's SQLite file without ever writing a file that is not ours, its schema brought up to date, and statements with bound values.
#include "library_database.h"

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "library_schema.h"

//
// Statements.
//
Statement::~Statement()
{
    if (statement_)
        sqlite3_finalize(statement_);
}

Statement& Statement::operator=(Statement&& other) noexcept
{
    if (this != &other) {
        if (statement_)
            sqlite3_finalize(statement_);
        statement_ = other.statement_;
        owner_ = other.owner_;
        other.statement_ = nullptr;
    }
    return *this;
}

Statement& Statement::Reset()
{
    if (statement_) {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    return *this;
}

Statement& Statement::Bind(int position, std::int64_t value)
{
    if (statement_)
        sqlite3_bind_int64(statement_, position, value);
    return *this;
}

Statement& Statement::Bind(int position, std::string_view text)
{
    if (statement_)
        sqlite3_bind_text64(statement_, position, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    return *this;
}

Statement& Statement::Bind(int position, std::span<const std::uint8_t> blob)
{
    if (statement_)
        sqlite3_bind_blob64(statement_, position, blob.data(), blob.size(), SQLITE_TRANSIENT);
    return *this;
}

Statement& Statement::BindNull(int position)
{
    if (statement_)
        sqlite3_bind_null(statement_, position);
    return *this;
}

bool Statement::Step()
{
    if (!statement_)
        return false;
    const int result = sqlite3_step(statement_);
    if (result == SQLITE_ROW)
        return true;
    if (result != SQLITE_DONE) {
        if (owner_)
            owner_->Check(result);
        sqlite3_reset(statement_);
    }
    return false;
}

bool Statement::Run()
{
    if (!statement_)
        return false;
    int result = SQLITE_ROW;
    while (result == SQLITE_ROW)
        result = sqlite3_step(statement_);
    if (result == SQLITE_DONE)
        return true;
    if (owner_)
        owner_->Check(result);
    sqlite3_reset(statement_);
    return false;
}

std::int64_t Statement::Integer(int column) const { return sqlite3_column_int64(statement_, column); }

bool Statement::IsNull(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }

std::string Statement::Text(int column) const
{
    const unsigned char* text = sqlite3_column_text(statement_, column);
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)))
                : std::string();
}

std::vector<std::uint8_t> Statement::Blob(int column) const
{
    const std::span<const std::uint8_t> view = BlobView(column);
    return {view.begin(), view.end()};
}

std::span<const std::uint8_t> Statement::BlobView(int column) const
{
    const void* blob = sqlite3_column_blob(statement_, column);
    const int size = sqlite3_column_bytes(statement_, column);
    if (!blob || size <= 0)
        return {};
    return {static_cast<const std::uint8_t*>(blob), static_cast<std::size_t>(size)};
}

//
// Opening.
//
namespace {

struct Identity {
    int result = SQLITE_OK;        // of reading what the file is
    std::int64_t application = 0;
    std::int64_t version = 0;
    std::int64_t objects = 0;      // tables, indexes ... of any kind
};

std::int64_t PragmaNumber(sqlite3* db, const char* sql, int& result)
{
    sqlite3_stmt* statement = nullptr;
    result = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    std::int64_t value = 0;
    if (result == SQLITE_OK) {
        result = sqlite3_step(statement);
        if (result == SQLITE_ROW) {
            value = sqlite3_column_int64(statement, 0);
            result = SQLITE_OK;
        }
    }
    sqlite3_finalize(statement);
    return value;
}

// Reads what the file is without writing to it: its application id, schema
// version and how many schema objects it has.
Identity Identify(sqlite3* db)
{
    Identity identity;
    identity.application = PragmaNumber(db, "PRAGMA application_id", identity.result);
    if (identity.result == SQLITE_OK)
        identity.version = PragmaNumber(db, "PRAGMA user_version", identity.result);
    if (identity.result == SQLITE_OK)
        identity.objects = PragmaNumber(db, "SELECT count(*) FROM sqlite_master", identity.result);
    return identity;
}

DatabaseOpening OpeningOf(int result)
{
    switch (result & 0xFF) {
    case SQLITE_NOTADB: return DatabaseOpening::NotALibrary;
    case SQLITE_CORRUPT: return DatabaseOpening::Damaged;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return DatabaseOpening::Busy;
    default: return DatabaseOpening::CannotOpen;
    }
}

std::string Seconds(int milliseconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", milliseconds / 1000.0);
    return text;
}

std::string WhyNot(DatabaseOpening opening, const std::string& path, int busyWaitMs, const char* sqliteSays)
{
    switch (opening) {
    case DatabaseOpening::NotALibrary:
        return "The file " + path + " is no library of Wexo; it is left as it is.";
    case DatabaseOpening::Damaged:
        return "The library " + path + " is damaged; it is left as it is.";
    case DatabaseOpening::NewerVersion:
        return "The library " + path + " was written by a newer Wexo; it is left as it is.";
    case DatabaseOpening::Busy:
        return "The library " + path + " is in use by another Wexo (still after " + Seconds(busyWaitMs)
            + "); try again when it is done.";
    case DatabaseOpening::CannotOpen:
        return "The library " + path + " cannot be opened (" + sqliteSays + ").";
    case DatabaseOpening::Opened: break;
    }
    return {};
}

}  // namespace

std::unique_ptr<Database> Database::Open(const std::string& path, int busyWaitMs, DatabaseOpening& opening,
                                         std::string& message)
{
    std::error_code error;
    const bool exists = std::filesystem::exists(path, error);
    if (!exists) {
        const std::filesystem::path parent = std::filesystem::path(path).parent_path();
        if (!parent.empty())
            std::filesystem::create_directories(parent, error);
    }
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | (exists ? 0 : SQLITE_OPEN_CREATE) | SQLITE_OPEN_NOMUTEX;
    int result = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    if (result == SQLITE_OK)
        sqlite3_busy_timeout(db, busyWaitMs);
    Identity identity;
    if (result == SQLITE_OK) {
        identity = Identify(db);
        result = identity.result;
    }
    opening = DatabaseOpening::Opened;
    if (result != SQLITE_OK)
        opening = OpeningOf(result);
    else if (identity.application != LIBRARY_APPLICATION_ID && (identity.objects != 0 || identity.application != 0))
        opening = DatabaseOpening::NotALibrary;
    else if (identity.version > LatestSchemaVersion())
        opening = DatabaseOpening::NewerVersion;
    if (opening != DatabaseOpening::Opened) {
        message = WhyNot(opening, path, busyWaitMs, db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close_v2(db);
        return nullptr;
    }
    std::unique_ptr<Database> database(new Database(db, path));
    // Ours, or nothing yet: from here on it may be written.
    // A page cache and a memory map large enough for a library of 100,000
    // voices (about 50 MB), so that a search reads no page from the file twice.
    const bool ready = database->Execute("PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; PRAGMA foreign_keys = ON;"
                                         " PRAGMA cache_size = -65536; PRAGMA mmap_size = 268435456;")
        && (identity.version == LatestSchemaVersion() || MigrateSchema(*database, static_cast<int>(identity.version)));
    if (!ready) {
        const DatabaseProblem problem = database->Problem();
        opening = problem.kind == DatabaseProblem::Busy      ? DatabaseOpening::Busy
                  : problem.kind == DatabaseProblem::Damaged ? DatabaseOpening::Damaged
                                                             : DatabaseOpening::CannotOpen;
        message = WhyNot(opening, path, busyWaitMs, problem.text.c_str());
        return nullptr;
    }
    return database;
}

Database::~Database()
{
    cached_.clear();
    sqlite3_close_v2(db_);
}

Statement Database::Prepare(std::string_view sql)
{
    sqlite3_stmt* statement = nullptr;
    if (!Check(sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &statement, nullptr)))
        return {};
    return Statement(statement, this);
}

Statement& Database::Cached(std::string_view sql)
{
    for (auto& [text, statement] : cached_)
        if (text == sql)
            return statement->Reset();
    cached_.emplace_back(std::string(sql), std::make_unique<Statement>(Prepare(sql)));
    return *cached_.back().second;
}

bool Database::Execute(const char* sql) { return Check(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr)); }

bool Database::Begin()
{
    if (damaged_) {
        problem_ = {DatabaseProblem::Damaged, "The library " + path_ + " is damaged; it is left as it is."};
        return false;
    }
    return Execute("BEGIN IMMEDIATE");
}

bool Database::Commit()
{
    if (Execute("COMMIT"))
        return true;
    Rollback();
    return false;
}

void Database::Rollback()
{
    if (!sqlite3_get_autocommit(db_))
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

std::int64_t Database::LastInsertId() const { return sqlite3_last_insert_rowid(db_); }

bool Database::Failed() { return Check(sqlite3_errcode(db_)); }

bool Database::Check(int result)
{
    if (result == SQLITE_OK || result == SQLITE_ROW || result == SQLITE_DONE)
        return true;
    switch (result & 0xFF) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        damaged_ = true;
        Rollback();
        problem_ = {DatabaseProblem::Damaged, "The library " + path_ + " is damaged; it is left as it is."};
        break;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        problem_ = {DatabaseProblem::Busy, "The library " + path_ + " is in use by another Wexo; try again when it is done."};
        break;
    default:
        problem_ = {DatabaseProblem::Failed, "The library " + path_ + ": " + sqlite3_errmsg(db_) + "."};
        break;
    }
    return false;
}
