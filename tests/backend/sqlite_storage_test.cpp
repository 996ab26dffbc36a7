// The SQLite store: migrations at open, recorded once; data kept across a reopen.
#include "backend/storage/sqlite_storage.h"

#include <sqlite3.h>

#include "backend/backend_fixture.h"

namespace backend_test {
namespace {

// The first column of every row a query gives, as text.
std::vector<std::string> Query(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  std::vector<std::string> values;
  if (sqlite3_open(path.c_str(), &db) == SQLITE_OK) {
    sqlite3_exec(
        db, sql.c_str(),
        [](void* out, int, char** columns, char**) {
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
  for (int open = 0; open < 2; ++open) {
    auto storage = backend::storage::OpenSqliteStorage(path);
    ASSERT_TRUE(storage.ok()) << storage.error().message;
  }
  std::vector<std::string> versions;
  for (const auto& migration : backend::storage::SqliteMigrations())
    versions.push_back(std::to_string(migration.version));
  EXPECT_EQ(Query(path, "SELECT version FROM schema_migrations ORDER BY version"), versions);
  EXPECT_EQ(Query(path, "PRAGMA journal_mode"), std::vector<std::string>{"wal"});
  EXPECT_EQ(Query(path, "SELECT name FROM sqlite_master WHERE name = 'rank_scores'"),
            std::vector<std::string>{"rank_scores"});
}

TEST(SqliteStorage, RefusesADatabaseOfANewerSchema) {
  TempDirectory directory;
  std::string path = (directory.Path() / "store.db").string();
  ASSERT_TRUE(backend::storage::OpenSqliteStorage(path).ok());
  Query(path, "INSERT INTO schema_migrations (version, name, applied_at) VALUES (999, '999_future.sql', 0)");
  auto reopened = backend::storage::OpenSqliteStorage(path);
  ASSERT_FALSE(reopened.ok());
  EXPECT_EQ(reopened.error().status, 500);
}

class Reopen : public BackendTest {};

TEST_F(Reopen, AccountsRowsAndRanksSurviveAReopen) {
  Player ann = RankedPlayer("ann", 1234);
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
