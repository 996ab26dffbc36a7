/*
 * Wraps the libpq calls that open a connection, run SQL and read text values back. A failure
 * becomes one general error for the caller and one detailed line on standard error. The exception
 * is a unique violation in Run, which comes back as a marked result so that the storage code can
 * decide what it means. Run prepares each SQL text once and remembers its name per connection,
 * since PostgreSQL keeps prepared statements per session.
 */
#include "backend/storage/postgres_connection.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace backend::storage {

namespace {

constexpr const char* kUniqueViolation = "23505";

// The server's notices (e.g. "relation already exists, skipping") are not news for the log.
void IgnoreNotice(void*, const PGresult*) {}

// A statement that returns rows reports TUPLES_OK even when there are none; one without a result
// set reports COMMAND_OK.
bool Succeeded(PGresult* result) {
  ExecStatusType status = PQresultStatus(result);
  return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

bool IsUniqueViolation(PGresult* result) {
  const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
  return state && std::strcmp(state, kUniqueViolation) == 0;
}

}  // namespace

// The detail is the connection's latest error text, so call this before running anything else on
// it.
Error PgFailure(PGconn* connection, const char* what) {
  std::string detail = connection ? PQerrorMessage(connection) : "no connection";
  while (!detail.empty() && (detail.back() == '\n' || detail.back() == ' ')) detail.pop_back();
  std::fprintf(stderr, "backend storage: %s failed: %s\n", what, detail.c_str());
  return InternalError("The server could not read or write its data. Please try again later.");
}

// libpq gives an empty string for NULL, so the null test must come first to tell the two apart.
std::optional<std::string> PgResult::OptionalText(int row, int column) const {
  if (IsNull(row, column)) return std::nullopt;
  return Text(row, column);
}

// NULL reads as 0, because its text is empty.
std::int64_t PgResult::Int(int row, int column) const {
  return std::strtoll(PQgetvalue(result_.get(), row, column), nullptr, 10);
}

long long PgResult::Affected() const { return std::strtoll(PQcmdTuples(result_.get()), nullptr, 10); }

PgResult PgResult::UniqueViolation(PGresult* result) {
  PgResult answer(result);
  answer.uniqueViolation_ = true;
  return answer;
}

// libpq wants PQfinish after a failed connection attempt too, which is why Open keeps the handle
// in that case.
PgConnection::~PgConnection() {
  if (connection_) PQfinish(connection_);
}

Status PgConnection::Open(const std::string& conninfo) {
  connection_ = PQconnectdb(conninfo.c_str());
  if (PQstatus(connection_) != CONNECTION_OK) return PgFailure(connection_, "connecting to PostgreSQL");
  PQsetNoticeReceiver(connection_, IgnoreNotice, nullptr);
  return Ok();
}

Status PgConnection::Execute(const std::string& sql) {
  PgResult result(PQexec(connection_, sql.c_str()));
  if (!Succeeded(result.Raw())) return PgFailure(connection_, "a statement");
  return Ok();
}

// Names run s1, s2 and so on; entries are never removed, so the map's size gives an unused number.
// PostgreSQL keeps prepared statements through a rollback, so the map stays right.
Result<std::string> PgConnection::PreparedName(const char* sql, int paramCount) {
  auto known = prepared_.find(sql);
  if (known != prepared_.end()) return known->second;
  std::string name = "s" + std::to_string(prepared_.size() + 1);
  PgResult prepared(PQprepare(connection_, name.c_str(), sql, paramCount, nullptr));
  if (!Succeeded(prepared.Raw())) return PgFailure(connection_, "preparing a statement");
  prepared_.emplace(sql, name);
  return name;
}

Result<PgResult> PgConnection::Run(const char* sql, const std::vector<PgParam>& params) {
  auto name = PreparedName(sql, static_cast<int>(params.size()));
  if (!name) return name.error();
  std::vector<const char*> values;
  values.reserve(params.size());
  // These pointers reach into params, which must stay unchanged until the call below returns.
  for (const PgParam& param : params) values.push_back(param ? param->c_str() : nullptr);
  PGresult* result =
      PQexecPrepared(connection_, name->c_str(), static_cast<int>(values.size()), values.data(), nullptr, nullptr, 0);
  if (Succeeded(result)) return PgResult(result);
  if (IsUniqueViolation(result)) return PgResult::UniqueViolation(result);
  PQclear(result);
  return PgFailure(connection_, "a query");
}

}  // namespace backend::storage
