// Plain SQL for the operators' side of the service, the same text on SQLite and PostgreSQL:
// parameters are written $1, $2... in the order they first appear (SQLite numbers named
// parameters that way, PostgreSQL by their digits), always bound, never spliced into the text.
// Each statement comes back as rows of text values (null for SQL NULL).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "backend/result.h"

namespace backend::storage {

using SqlValue = std::variant<std::monostate, std::int64_t, std::string>;  // monostate = NULL
using SqlRow = std::vector<std::optional<std::string>>;

class SqlSession {
 public:
  virtual ~SqlSession() = default;
  virtual Result<std::vector<SqlRow>> Query(const char* sql, const std::vector<SqlValue>& params) = 0;
};

class SqlRunner {
 public:
  virtual ~SqlRunner() = default;
  // body runs in one transaction, committed when it succeeds and rolled back when it fails.
  virtual Status Write(const std::function<Status(SqlSession&)>& body) = 0;
  // body reads from one connection; its statements may each see their own snapshot.
  virtual Status Read(const std::function<Status(SqlSession&)>& body) = 0;
};

}  // namespace backend::storage
