// The Storage over a PostgreSQL database, for many players on several servers: a bounded pool
// of connections, statements prepared once per connection with bound parameters only, every
// write one transaction, and the rules that must hold across servers (one row per account and
// table, unique nicknames, a best score that never goes down, a receipt credited once) kept by
// the database's constraints. The schema is the numbered migrations in postgres_migrations/,
// applied in order at open under an advisory lock (servers starting together migrate once)
// and recorded in the table schema_migrations.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "backend/result.h"
#include "backend/storage/sqlite_storage.h"
#include "backend/storage/storage.h"

namespace backend::storage {

// Whether a --db value names a PostgreSQL database ("postgresql://..." or "postgres://...").
bool IsPostgresUrl(const std::string& location);

// The most connections one server keeps open by default. Each request holds one only while it
// talks to the database, so a few dozen serve hundreds of players; more only add contention.
constexpr size_t kDefaultPostgresConnections = 32;

// Connects to the database (a libpq URL or key=value text) and brings its schema up to date;
// opens at most maxConnections connections, on demand. A groupCommitWindow above zero writes
// the score posts that arrive within that window in one statement (storage/group_commit.h).
Result<std::unique_ptr<Storage>> OpenPostgresStorage(const std::string& conninfo,
                                                     size_t maxConnections = kDefaultPostgresConnections,
                                                     std::chrono::microseconds groupCommitWindow = {});

const std::vector<Migration>& PostgresMigrations();

}  // namespace backend::storage
