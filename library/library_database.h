// The library's database: the one place that opens the SQLite file, brings its schema up to date and prepares the statements, every value bound as a parameter.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
class Database;

// How an opening went.
enum class DatabaseOpening {
    Opened,          // a library of ours, up to date (made new when nothing was there)
    NotALibrary,     // a file that is no SQLite database, or one of another program: left as it is
    Damaged,         // a library of ours that SQLite finds damaged: left as it is
    NewerVersion,    // a library written by a newer Wexo: left as it is
    Busy,            // another program held it longer than the wait
    CannotOpen,      // no file can be made or opened there (a directory missing and not made, no permission)
};

// One prepared statement. Values are bound by position (1, 2, ...), never
// written into the SQL text; Step runs it a row at a time.
class Statement {
public:
    Statement() = default;
    Statement(sqlite3_stmt* statement, Database* owner) : statement_(statement), owner_(owner) {}
    ~Statement();
    Statement(Statement&& other) noexcept : statement_(other.statement_), owner_(other.owner_)
    {
        other.statement_ = nullptr;
    }
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Ready() const { return statement_ != nullptr; }
    // Clears the bindings and the last run, so that the statement can run again.
    Statement& Reset();
    Statement& Bind(int position, std::int64_t value);
    Statement& Bind(int position, int value) { return Bind(position, static_cast<std::int64_t>(value)); }
    Statement& Bind(int position, std::string_view text);
    Statement& Bind(int position, const char* text) { return Bind(position, std::string_view(text)); }
    Statement& Bind(int position, std::span<const std::uint8_t> blob);
    Statement& BindNull(int position);

    // The next row: true while there is one; false at the end or on an error
    // (then the database's Problem says which, and the run is reset).
    bool Step();
    // Runs the statement to its end; false on an error.
    bool Run();

    std::int64_t Integer(int column) const;
    bool IsNull(int column) const;
    std::string Text(int column) const;
    std::vector<std::uint8_t> Blob(int column) const;
    std::span<const std::uint8_t> BlobView(int column) const;   // valid until the next Step or Reset

private:
    sqlite3_stmt* statement_ = nullptr;
    Database* owner_ = nullptr;
};

// What went wrong last, in words for a musician, and whether it was the file's
// damage, another program holding it, or something else.
struct DatabaseProblem {
    enum Kind { None, Damaged, Busy, Failed } kind = None;
    std::string text;
};

class Database {
public:
    // Opens the library at path, waiting at most busyWaitMs for another
    // program that holds it. A missing file is made (and its directory);
    // a file that is there is first read only to find out whether it is a
    // library of ours, and is written only if it is. Never throws; on any
    // result but Opened the object holds no database and `message` says why.
    static std::unique_ptr<Database> Open(const std::string& path, int busyWaitMs, DatabaseOpening& opening,
                                          std::string& message);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // A statement of the SQL text (with ?1, ?2 ... for its values); an
    // empty one (Ready false) when SQLite does not take it.
    Statement Prepare(std::string_view sql);
    // Prepared once, then kept: the same text gives the same statement, reset.
    Statement& Cached(std::string_view sql);
    // Runs SQL without values (schema changes, pragmas, transactions).
    bool Execute(const char* sql);

    // A write transaction: BEGIN IMMEDIATE (waiting for another writer as
    // the opening does), then Commit, or Rollback when it is not committed.
    // Once damage was found in the file, Begin fails: it is never written.
    bool Begin();
    bool Commit();
    void Rollback();

    std::int64_t LastInsertId() const;
    const DatabaseProblem& Problem() const { return problem_; }
    void ClearProblem() { problem_ = {}; }
    // Notes the SQLite error of the last call as the problem; false.
    bool Failed();
    // Notes a result code of SQLite as the problem when it is an error; false then.
    bool Check(int result);
    // Notes a problem of the library's own, in words for a musician.
    void NoteProblem(const std::string& text) { problem_ = {DatabaseProblem::Failed, text}; }
    const std::string& Path() const { return path_; }

private:
    Database(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {}

    sqlite3* db_;
    std::string path_;
    DatabaseProblem problem_;
    bool damaged_ = false;   // damage was found: nothing more is written
    std::vector<std::pair<std::string, std::unique_ptr<Statement>>> cached_;
};
