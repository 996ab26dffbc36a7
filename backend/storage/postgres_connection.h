// Thin RAII over libpq for postgres_storage.cpp: one connection with its statements prepared
// once by their SQL text, parameters always bound (sent as text, never spliced into SQL), and
// a bounded pool of connections that drops a broken one, so the server reconnects by itself
// after the database restarts.
#pragma once

#include <libpq-fe.h>

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "backend/result.h"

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

  // Runs SQL text without parameters (schema, transaction control); may hold several statements.
  Status Execute(const std::string& sql);
  // Runs one statement with bound parameters, prepared on this connection at first use.
  Result<PgResult> Run(const char* sql, const std::vector<PgParam>& params);

 private:
  Result<std::string> PreparedName(const char* sql, int paramCount);

  PGconn* connection_ = nullptr;
  std::unordered_map<std::string, std::string> prepared_;  // SQL text -> statement name
};

// Connections made on demand up to a bound, lent out one at a time.
class PgPool {
 public:
  PgPool(std::string conninfo, size_t maxConnections) : conninfo_(std::move(conninfo)), max_(maxConnections) {}

  class Lease {
   public:
    Lease(PgPool& pool, std::unique_ptr<PgConnection> connection) : pool_(&pool), connection_(std::move(connection)) {}
    Lease(Lease&&) = default;
    ~Lease() {
      if (connection_) pool_->Return(std::move(connection_));
    }
    PgConnection& operator*() { return *connection_; }

   private:
    PgPool* pool_;
    std::unique_ptr<PgConnection> connection_;
  };

  Result<Lease> Borrow();

 private:
  void Return(std::unique_ptr<PgConnection> connection);

  std::string conninfo_;
  size_t max_;
  std::mutex mutex_;
  std::condition_variable available_;
  std::vector<std::unique_ptr<PgConnection>> idle_;
  size_t opened_ = 0;
};

// The 500 answer for a failure of the database; the detail goes to standard error.
Error PgFailure(PGconn* connection, const char* what);

}  // namespace backend::storage
