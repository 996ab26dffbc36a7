// The SQLite store: migrations at open, recorded once; data kept across a reopen.
#include "backend/storage/sqlite_storage.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <fstream>

#include "backend/backend_fixture.h"

namespace backend_test {
namespace {

// The first column of every row a query gives, as text.
std::vector<std::string> Query(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  std::vector<std::string> values;
  // A database that cannot be opened gives an empty list; the handle is closed on either path, as
  // SQLite asks even after a failed open.
  if (sqlite3_open(path.c_str(), &db) == SQLITE_OK) {
    // Runs each statement in the string in turn, so a whole migration script fits in one call.
    sqlite3_exec(
        db, sql.c_str(),
        [](void* out, int, char** columns, char**) {
          // SQL NULL arrives as a null pointer, which a std::string must not be built from.
          static_cast<std::vector<std::string>*>(out)->push_back(columns[0] ? columns[0] : "NULL");
          return 0;
        },
        &values, nullptr);
  }
  sqlite3_close(db);
  return values;
}

TEST(SqliteStorage, AppliesEveryMigrationOnceAndRecordsIt) {
  TempDirectory directory;
  std::string path = (directory.Path() / "store.db").string();
  ASSERT_FALSE(backend::storage::SqliteMigrations().empty());
  // The storage goes out of scope at the end of each pass, so the second pass opens a file that is
  // already migrated and must add no further records.
  for (int open = 0; open < 2; ++open) {
    auto storage = backend::storage::OpenSqliteStorage(path);
    ASSERT_TRUE(storage.ok()) << storage.error().message;
  }
  std::vector<std::string> versions;
  for (const auto& migration : backend::storage::SqliteMigrations())
    versions.push_back(std::to_string(migration.version));
  EXPECT_EQ(Query(path, "SELECT version FROM schema_migrations ORDER BY version"), versions);
  // WAL mode is kept in the database file itself, so this separate connection sees what the store
  // set.
  EXPECT_EQ(Query(path, "PRAGMA journal_mode"), std::vector<std::string>{"wal"});
  EXPECT_EQ(Query(path, "SELECT name FROM sqlite_master WHERE name = 'rank_scores'"),
            std::vector<std::string>{"rank_scores"});
}

TEST(SqliteStorage, RefusesADatabaseOfANewerSchema) {
  TempDirectory directory;
  std::string path = (directory.Path() / "store.db").string();
  ASSERT_TRUE(backend::storage::OpenSqliteStorage(path).ok());
  // Version 999 stands above the known migrations, as if a later program had already changed the
  // file; opening must fail rather than work on an unknown schema.
  Query(path, "INSERT INTO schema_migrations (version, name, applied_at) VALUES (999, '999_future.sql', 0)");
  auto reopened = backend::storage::OpenSqliteStorage(path);
  ASSERT_FALSE(reopened.ok());
  EXPECT_EQ(reopened.error().status, 500);
}

TEST(SqliteStorage, LaterMigrationsRunOverExistingData) {
  TempDirectory directory;
  std::string path = (directory.Path() / "store.db").string();
  // A database left by a program that knew only the first migration, with two ranked accounts.
  const auto& first = backend::storage::SqliteMigrations().front();
  // Built by hand because opening the store here would run every migration at once.
  Query(path,
        "CREATE TABLE schema_migrations (version INTEGER PRIMARY KEY, name TEXT NOT NULL, applied_at INTEGER "
        "NOT NULL)");
  Query(path, first.sql);
  // Recording version 1 tells the store that this script has already run.
  Query(path, "INSERT INTO schema_migrations VALUES (1, '" + first.name + "', 0)");
  Query(path, "INSERT INTO accounts (in_date, nickname, created_at) VALUES ('a', 'ann', 0), ('b', 'bob', 0)");
  Query(path, "INSERT INTO rank_scores VALUES ('r', 'a', 5000, 0, 1), ('r', 'b', 90000, 0, 2)");
  Query(path, "INSERT INTO rank_counts VALUES ('r', 2)");

  auto storage = backend::storage::OpenSqliteStorage(path);
  ASSERT_TRUE(storage.ok()) << storage.error().message;
  auto ann = (*storage)->OwnRank("r", "a");
  ASSERT_TRUE(ann.ok());
  ASSERT_TRUE(ann->has_value());
  // Ann's 5000 is below Bob's 90000, so she comes second, which shows the old rows are still
  // ranked after the later migrations.
  EXPECT_EQ((*ann)->rank, 2);
  // One record for each migration: the first is the one written by hand, the rest were added by
  // the open.
  EXPECT_EQ(Query(path, "SELECT COUNT(*) FROM schema_migrations"),
            std::vector<std::string>{std::to_string(backend::storage::SqliteMigrations().size())});
}

// The permission bits of a file; -1 when it is missing.
int ModeOf(const std::string& path) {
  // The mask keeps the nine permission bits and drops the file type.
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 ? static_cast<int>(status.st_mode & 0777) : -1;
}

// A umask that lets everyone read new files, as many accounts have, for the scope.
struct OpenUmask {
  // Setting the umask returns the previous one, which the destructor puts back because it applies
  // to the whole process. With 022 a file created with mode 0666 ends as 0644, so a store that
  // left the mode to the umask would fail the test.
  mode_t saved = ::umask(022);
  ~OpenUmask() { ::umask(saved); }
};

TEST(SqliteStorage, TheDatabaseAndItsLogFilesAreReadableByTheOwnerOnly) {
  OpenUmask umask;
  TempDirectory directory;
  std::string path = (directory.Path() / "store.db").string();
  // The modes are read while the store is open, since SQLite removes the -wal and -shm files when
  // the last connection closes cleanly. The guest is written first so that both exist, and a
  // missing file fails too, because its mode reads as -1.
  auto check = [&](const char* when) {
    SCOPED_TRACE(when);
    auto storage = backend::storage::OpenSqliteStorage(path);
    ASSERT_TRUE(storage.ok()) << storage.error().message;
    ASSERT_TRUE((*storage)->FindOrCreateGuest("hash", "in-date", backend::FromUnixSeconds(1)).ok());
    for (const char* suffix : {"", "-wal", "-shm"}) EXPECT_EQ(ModeOf(path + suffix), 0600) << suffix;
  };
  check("made new");
  // Files an older version left readable by everyone are narrowed when the store opens.
  for (const char* suffix : {"", "-wal", "-shm"}) {
    // Append mode creates a missing file but leaves the content of an existing database alone.
    std::ofstream(path + suffix, std::ios::app).flush();
    ::chmod((path + suffix).c_str(), 0644);
  }
  check("left open by an older version");
}

class Reopen : public BackendTest {};

TEST_F(Reopen, AccountsRowsAndRanksSurviveAReopen) {
  Player ann = RankedPlayer("ann", 1234);
  // The old service is let go before the file is opened again, so the answers below come from
  // stored data. Ann's access token from before the reopen must still be accepted as well.
  service_.reset();
  auto reopened = backend::Service::OpenSqlite(dbPath_, TestConfig(), clock_);
  ASSERT_TRUE(reopened.ok());
  service_ = std::move(*reopened);
  Answer own = Send("GET", "/v1/ranks/" + kRankId + "/me", nullptr, ann.access);
  ASSERT_EQ(own.status, 200);
  EXPECT_EQ(own.body["rows"][0]["score"]["N"], "1234");
  EXPECT_EQ(own.body["rows"][0]["nickname"]["S"], "ann");
}

}  // namespace
}  // namespace backend_test
