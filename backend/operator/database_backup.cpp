#include "backend/operator/database_backup.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <thread>

#include "backend/storage/postgres_storage.h"

namespace backend::operator_console {

namespace {

using Database = std::unique_ptr<sqlite3, int (*)(sqlite3*)>;

Database Open(const std::string& path, int flags) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
  return Database(db, &sqlite3_close);
}

Error Failed(const std::string& what, sqlite3* db) {
  return InternalError(what + (db ? std::string(": ") + sqlite3_errmsg(db) : std::string()));
}

// One step copies every page from one read snapshot: the server's writes go on meanwhile (in
// WAL mode a reader never blocks them) and none of them tears the copy. A busy source (a
// checkpoint in progress) is tried again for a bounded time.
Status Copy(sqlite3* from, sqlite3* to) {
  sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
  if (!backup) return Failed("The backup could not start", to);
  int rc = SQLITE_OK;
  for (int attempt = 0; attempt < 200; ++attempt) {
    rc = sqlite3_backup_step(backup, -1);
    if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  sqlite3_backup_finish(backup);
  if (rc != SQLITE_DONE) return Failed("The backup did not finish", to);
  return Ok();
}

Status Check(sqlite3* db) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) != SQLITE_OK) {
    return Failed("The copy could not be checked", db);
  }
  bool fine = sqlite3_step(statement) == SQLITE_ROW &&
              std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))) == "ok";
  sqlite3_finalize(statement);
  if (!fine) return InternalError("The copy fails its integrity check.");
  return Ok();
}

}  // namespace

Status BackupSqliteDatabase(const std::string& source, const std::string& target) {
  if (storage::IsPostgresUrl(source)) {
    return BadParameter("--backup copies a SQLite database; back up PostgreSQL with pg_dump (docs/deploy.md).");
  }
  if (!std::filesystem::exists(source)) return BadParameter("There is no database at " + source + ".");
  // Made here, empty and 0600 whatever the umask, so the copy is never readable by others;
  // an existing file is never overwritten.
  int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return BadParameter("The backup file " + target + " exists already or cannot be made.");
  ::fchmod(fd, 0600);
  ::close(fd);

  Status copied = [&]() -> Status {
    // Read-write without create: a WAL database opens whether or not the server runs; nothing is written.
    Database from = Open(source, SQLITE_OPEN_READWRITE);
    if (sqlite3_errcode(from.get()) != SQLITE_OK) return Failed("The database could not be opened", from.get());
    sqlite3_busy_timeout(from.get(), 5000);
    Database to = Open(target, SQLITE_OPEN_READWRITE);
    if (sqlite3_errcode(to.get()) != SQLITE_OK) return Failed("The backup file could not be opened", to.get());
    if (auto status = Copy(from.get(), to.get()); !status) return status;
    // A single file with no -wal beside it is the easiest copy to move and keep.
    sqlite3_exec(to.get(), "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    return Check(to.get());
  }();
  if (!copied) {
    std::error_code ignored;
    std::filesystem::remove(target, ignored);
    for (const char* suffix : {"-wal", "-shm", "-journal"}) std::filesystem::remove(target + suffix, ignored);
    return copied;
  }
  fd = ::open(target.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
  return Ok();
}

}  // namespace backend::operator_console
