// Thin RAII over libpq for postgres_storage.cpp: one connection with its statements prepared
// once by their SQL text, parameters always bound (sent as text, never spliced into SQL). In
// the pool (connection_pool.h) a broken connection is dropped, so the server reconnects by
// itself after the database restarts.
#pragma once

#include <libpq-fe.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "backend/result.h"
#include "backend/storage/connection_pool.h"

namespace backend::storage {

// One statement's answer: rows of text values.
class PgResult {
 public:
  explicit PgResult(PGresult* result) : result_(result, &PQclear) {}

  int Rows() const { return PQntuples(result_.get()); }
  bool IsNull(int row, int column) const { return PQgetisnull(result_.get(), row, column) != 0; }
  std::string Text(int row, int column) const { return PQgetvalue(result_.get(), row, column); }
  std::optional<std::string> OptionalText(int row, int column) const;
  std::int64_t Int(int row, int column) const;
  bool Bool(int row, int column) const { return Text(row, column) == "t"; }
  // Rows an INSERT, UPDATE or DELETE touched.
  long long Affected() const;
  // The statement broke a unique constraint (SQLSTATE 23505); the transaction is aborted.
  bool IsUniqueViolation() const { return uniqueViolation_; }

  static PgResult UniqueViolation(PGresult* result);
  PGresult* Raw() const { return result_.get(); }

 private:
  std::shared_ptr<PGresult> result_;
  bool uniqueViolation_ = false;
};

// A bound parameter: text, or SQL NULL.
using PgParam = std::optional<std::string>;
inline PgParam Param(const std::string& text) { return text; }
inline PgParam Param(std::int64_t value) { return std::to_string(value); }

class PgConnection {
 public:
  PgConnection() = default;
  ~PgConnection();
  PgConnection(const PgConnection&) = delete;
  PgConnection& operator=(const PgConnection&) = delete;

  Status Open(const std::string& conninfo);
  // Whether the connection still works; a broken one is not reused.
  bool Healthy() const { return connection_ && PQstatus(connection_) == CONNECTION_OK; }
  // Inside a transaction that an error aborted.
  bool InFailedTransaction() const { return PQtransactionStatus(connection_) == PQTRANS_INERROR; }
  bool InTransaction() const { return PQtransactionStatus(connection_) != PQTRANS_IDLE; }
  // A connection the database dropped (a restart, a killed backend) or one left inside a
  // transaction is not lent out again.
  bool Reusable() const { return Healthy() && !InTransaction(); }

  // Runs SQL text without parameters (schema, transaction control); may hold several statements.
  Status Execute(const std::string& sql);
  // Runs one statement with bound parameters, prepared on this connection at first use.
  Result<PgResult> Run(const char* sql, const std::vector<PgParam>& params);

 private:
  Result<std::string> PreparedName(const char* sql, int paramCount);

  PGconn* connection_ = nullptr;
  std::unordered_map<std::string, std::string> prepared_;  // SQL text -> statement name
};

using PgPool = ConnectionPool<PgConnection>;

// The 500 answer for a failure of the database; the detail goes to standard error.
Error PgFailure(PGconn* connection, const char* what);

}  // namespace backend::storage
