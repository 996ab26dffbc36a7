// Thin RAII over one SQLite connection: statements prepared once and kept, parameters always
// bound, transactions that roll back unless committed. Used only by sqlite_storage.cpp.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

#include "backend/result.h"

namespace backend::storage {

// A prepared statement borrowed from its connection's cache; reset when it goes out of scope.
class Statement {
 public:
  explicit Statement(sqlite3_stmt* statement) : statement_(statement) {}
  ~Statement();
  Statement(Statement&& other) noexcept : statement_(other.statement_) { other.statement_ = nullptr; }
  Statement& operator=(Statement&&) = delete;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Parameters are numbered from 1, in the order of the ?s.
  Statement& Bind(int index, const std::string& text);
  Statement& Bind(int index, std::int64_t value);
  Statement& BindNull(int index);
  Statement& Bind(int index, const std::optional<std::string>& text);

  // Next result row: true = a row, false = done; an Error when SQLite fails.
  Result<bool> Step();
  // Runs a statement that returns no rows.
  Status Run();
  // Clears results and parameters, for running the statement again.
  void Reset();

  std::int64_t Int(int column) const;
  std::string Text(int column) const;
  std::optional<std::string> OptionalText(int column) const;
  int ColumnCount() const { return sqlite3_column_count(statement_); }

 private:
  sqlite3_stmt* statement_;
};

class Connection {
 public:
  Connection() = default;
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Opens the file (made when missing) in WAL mode with synchronous=FULL and a busy timeout.
  Status Open(const std::string& path);
  // A SQLite connection stays fit for use once open.
  bool Reusable() const { return db_ != nullptr; }
  // Runs SQL text without parameters (schema, pragmas, transaction control).
  Status Execute(const std::string& sql);
  // The cached statement for sql, prepared on first use; an Error when the SQL is bad.
  // One statement of a given text is in use at a time.
  Result<Statement> Prepare(const char* sql);
  // Rows changed by the last statement.
  int Changes() const { return sqlite3_changes(db_); }
  sqlite3* Handle() const { return db_; }

 private:
  sqlite3* db_ = nullptr;
  std::unordered_map<std::string, sqlite3_stmt*> statements_;
};

// BEGIN (IMMEDIATE for writes) ... COMMIT; rolls back when it goes out of scope uncommitted.
class Transaction {
 public:
  Transaction(Connection& connection, bool write) : connection_(connection), write_(write) {}
  ~Transaction();
  Status Begin();
  Status Commit();

 private:
  Connection& connection_;
  bool write_;
  bool open_ = false;
};

// The 500 answer for a failure of the store; the detail goes to standard error.
Error StorageFailure(sqlite3* db, const char* what);

}  // namespace backend::storage
