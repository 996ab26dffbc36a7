// The Storage over one SQLite file: WAL journal, synchronous=FULL so that an answered write
// survives a killed process, every write in one transaction, prepared statements with bound
// parameters only. The schema is the numbered migrations in sqlite_migrations/, applied in
// order at open and recorded in the table schema_migrations.
#pragma once

#include <memory>
#include <string>

#include "backend/result.h"
#include "backend/storage/storage.h"

namespace backend::storage {

// Opens (and makes) the database file at path and brings its schema up to date.
Result<std::unique_ptr<Storage>> OpenSqliteStorage(const std::string& path);

// The migrations built into the program, oldest first: their numbers and SQL.
struct Migration {
  int version;
  std::string name;
  std::string sql;
};
const std::vector<Migration>& SqliteMigrations();
// Migrations from the {file name, SQL} pairs built into the program; the number leads the name.
std::vector<Migration> MigrationsOf(const std::pair<const char*, const char*>* files, size_t count);

}  // namespace backend::storage
