#include "backend/storage/sqlite_connection.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace backend::storage {

Error StorageFailure(sqlite3* db, const char* what) {
  std::fprintf(stderr, "backend storage: %s failed: %s\n", what, db ? sqlite3_errmsg(db) : "no database");
  return InternalError("The server could not read or write its data. Please try again later.");
}

// A moved-from statement holds null and has nothing to reset. Reset rather than finalize, since
// the connection's cache owns the handle.
Statement::~Statement() {
  if (statement_) Reset();
}

void Statement::Reset() {
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
}

Statement& Statement::Bind(int index, const std::string& text) {
  // SQLITE_TRANSIENT makes SQLite copy the text, so a temporary may be bound.
  sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  return *this;
}

Statement& Statement::Bind(int index, std::int64_t value) {
  sqlite3_bind_int64(statement_, index, value);
  return *this;
}

Statement& Statement::BindNull(int index) {
  sqlite3_bind_null(statement_, index);
  return *this;
}

Statement& Statement::Bind(int index, const std::optional<std::string>& text) {
  return text ? Bind(index, *text) : BindNull(index);
}

Result<bool> Statement::Step() {
  int rc = sqlite3_step(statement_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  return StorageFailure(sqlite3_db_handle(statement_), sqlite3_sql(statement_));
}

Status Statement::Run() {
  auto stepped = Step();
  if (!stepped) return stepped.error();
  return Ok();
}

std::int64_t Statement::Int(int column) const { return sqlite3_column_int64(statement_, column); }

std::string Statement::Text(int column) const {
  // Read the text before its length: the first call may convert the value, and the length must be
  // that of the result. NULL gives an empty string; OptionalText tells the two apart.
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
  return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement_, column))) : std::string();
}

std::optional<std::string> Statement::OptionalText(int column) const {
  if (sqlite3_column_type(statement_, column) == SQLITE_NULL) return std::nullopt;
  return Text(column);
}

Connection::~Connection() {
  for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
  if (db_) sqlite3_close(db_);
}

namespace {

// The database holds players' e-mail addresses: only its owner may read it. The file is made
// (or narrowed) to 0600 before SQLite opens it, whatever the umask; SQLite gives the -wal and
// -shm files it makes later the mode of the database file, and those left by an older run are
// narrowed here too.
void KeepPrivate(const std::string& path) {
  if (path.empty() || path == ":memory:" || path.rfind("file:", 0) == 0) return;
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0 || ::fchmod(fd, 0600) != 0) {
    std::fprintf(stderr, "backend storage: cannot make %s private to its owner\n", path.c_str());
  }
  if (fd >= 0) ::close(fd);
  for (const char* suffix : {"-wal", "-shm"}) ::chmod((path + suffix).c_str(), 0600);  // absent: nothing to do
}

}  // namespace

Status Connection::Open(const std::string& path) {
  KeepPrivate(path);
  int rc =
      sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) return StorageFailure(db_, "opening the database");
  sqlite3_extended_result_codes(db_, 1);
  // Writers of other processes may hold the lock for a moment; wait rather than fail.
  sqlite3_busy_timeout(db_, 10000);
  // WAL lets readers run beside the writer; FULL syncs the log at every commit, so an
  // answered write is on disk before the answer leaves, whatever happens to the process.
  for (const char* pragma : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL", "PRAGMA foreign_keys=ON"}) {
    if (auto status = Execute(pragma); !status) return status;
  }
  return Ok();
}

Status Connection::Execute(const std::string& sql) {
  char* message = nullptr;
  int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message);
  sqlite3_free(message);
  if (rc != SQLITE_OK) return StorageFailure(db_, sql.substr(0, 60).c_str());
  return Ok();
}

Result<Statement> Connection::Prepare(const char* sql) {
  auto found = statements_.find(sql);
  if (found != statements_.end()) return Statement(found->second);
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK) {
    return StorageFailure(db_, sql);
  }
  statements_.emplace(sql, statement);
  return Statement(statement);
}

Transaction::~Transaction() {
  if (open_) connection_.Execute("ROLLBACK");
}

Status Transaction::Begin() {
  // IMMEDIATE takes the write lock at once, so a body that reads first cannot lose to another
  // writer before its own write.
  auto status = connection_.Execute(write_ ? "BEGIN IMMEDIATE" : "BEGIN");
  open_ = status.ok();
  return status;
}

Status Transaction::Commit() {
  auto status = connection_.Execute("COMMIT");
  // A failed COMMIT leaves open_ set, so the destructor still rolls back.
  if (status) open_ = false;
  return status;
}

}  // namespace backend::storage
