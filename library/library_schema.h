// The library's tables and how a library of an earlier version is brought up to date.
#pragma once
#include <cstdint>

class Database;

// The file's SQLite application id: "WEXO" in ASCII. A database with another
// one, or with tables and none, belongs to another program.
constexpr std::int32_t LIBRARY_APPLICATION_ID = 0x5745584F;

// The schema version this program writes (SQLite's user_version).
int LatestSchemaVersion();

// Brings a library of schema version `from` (0: nothing yet) up to the
// latest in one transaction, application id and version included. False,
// with the database's problem set and nothing changed, when that fails.
bool MigrateSchema(Database& database, int from);
