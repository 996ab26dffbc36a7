/*
 * Runs the operator console's SQL as short bodies handed to an SqlRunner, lookups through Read and
 * changes through Write. Each body fills a local variable it captured by reference and returns a
 * Status; the method then passes on the error or returns the local, so a half-filled value is not
 * handed out after a failure. The two macros end a body at its first failing statement. A ban, an
 * unban and an ending of sessions write their audit entry on the same session as the change, so
 * both stand or fall together.
 */
#include "backend/storage/operator_records.h"

#include <cctype>

namespace backend::storage {

namespace {

// The return leaves the enclosing body, not the OperatorRecords method around it. The macro
// declares two variables in the current scope, so it cannot be the unbraced branch of an if, and
// each name can be used once per scope. The rows are a reference into the _ran variable and live
// as long as it does. The variadic tail lets a braced parameter list with commas through the
// preprocessor.
#define RECORDS_QUERY(name, session, sql, ...)         \
  auto name##_ran = (session).Query(sql, __VA_ARGS__); \
  if (!name##_ran) return name##_ran.error();          \
  std::vector<SqlRow>& name = *name##_ran;

// Runs a statement whose rows are not needed.
#define RECORDS_EXEC(session, sql, ...) \
  if (auto ran_ = (session).Query(sql, __VA_ARGS__); !ran_) return ran_.error();

// Takes the clock type's own tick count without converting it, so the stored numbers are
// microseconds only while Time ticks in microseconds.
std::int64_t Micros(Time time) { return time.time_since_epoch().count(); }
// SQL NULL becomes an empty string here. Code that must tell the two apart reads row.at directly,
// as ReadAccount does for the nickname, federation id and ban reason.
std::string Text(const SqlRow& row, size_t column) { return row.at(column).value_or(""); }
// NULL reads as 0. std::stoll throws on text that does not begin with a number, so this is for
// numeric columns only.
std::int64_t Number(const SqlRow& row, size_t column) { return row.at(column) ? std::stoll(*row.at(column)) : 0; }

// A prefix pattern for LIKE ... ESCAPE '!': the query's own % and _ match only themselves.
std::string PrefixPattern(const std::string& query) {
  // For the query A_b% the result is a!_b!%% : letters lowered, each wildcard escaped, and one
  // bare % at the end that matches the rest. An empty query gives just %, which matches every
  // value that is not NULL.
  std::string pattern;
  for (char c : query) {
    // The escape character itself is escaped too; otherwise a typed ! would swallow the character
    // after it.
    if (c == '%' || c == '_' || c == '!') pattern += '!';
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which bytes of UTF-8 text can be where char is signed.
    pattern += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return pattern + "%";
}

// ReadAccount reads these columns by position, so the two must change together. The LEFT JOIN
// keeps accounts without a ban, whose reason is then NULL, and the trailing space lets a WHERE
// clause be appended.
constexpr const char* kAccountColumns =
    "SELECT a.in_date, a.nickname, a.federation_id, a.guest_hash, a.created_at, b.reason FROM accounts a "
    "LEFT JOIN account_bans b ON b.account_in_date = a.in_date ";

AccountSummary ReadAccount(const SqlRow& row) {
  AccountSummary account;
  account.inDate = Text(row, 0);
  account.nickname = row.at(1);
  account.federationId = row.at(2);
  // A guest who later linked a federation id has both values and no longer counts as a guest.
  account.guest = !row.at(2) && row.at(3);
  account.createdAt = Number(row, 4);
  account.banReason = row.at(5);
  return account;
}

// Uses the caller's session rather than opening its own, which puts the entry in the caller's
// transaction. Returning this status as the body's last step makes a failed entry undo the change
// as well.
Status AppendAudit(SqlSession& db, const AuditNote& note, const std::string& before, const std::string& after,
                   Time now) {
  RECORDS_EXEC(db,
               "INSERT INTO operator_audit (at, operator_name, action, target, before_state, after_state) "
               "VALUES ($1, $2, $3, $4, $5, $6)",
               {Micros(now), note.operatorName, note.action, note.target, before, after});
  return Ok();
}

}  // namespace

Result<std::vector<AccountSummary>> OperatorRecords::SearchAccounts(const std::string& query, int limit) {
  std::vector<AccountSummary> found;
  auto status = sql_.Read([&](SqlSession& db) -> Status {
    // The in-date must match exactly, while $2 serves both prefix searches. federation_id is
    // compared without lower(), so it matches ids stored in lower case, the form the sign-in
    // verifier answers. The text is built once, on the first call.
    static const std::string sql = std::string(kAccountColumns) +
                                   "WHERE a.in_date = $1 OR lower(a.nickname) LIKE $2 ESCAPE '!' "
                                   "OR a.federation_id LIKE $2 ESCAPE '!' ORDER BY a.in_date LIMIT $3";
    RECORDS_QUERY(rows, db, sql.c_str(), {query, PrefixPattern(query), static_cast<std::int64_t>(limit)});
    for (const SqlRow& row : rows) found.push_back(ReadAccount(row));
    return Ok();
  });
  if (!status) return status.error();
  return found;
}

// An unknown in-date is a success holding an empty optional; an error means the lookup itself
// failed.
Result<std::optional<AccountSummary>> OperatorRecords::FindAccount(const std::string& inDate) {
  std::optional<AccountSummary> found;
  auto status = sql_.Read([&](SqlSession& db) -> Status {
    static const std::string sql = std::string(kAccountColumns) + "WHERE a.in_date = $1";
    RECORDS_QUERY(rows, db, sql.c_str(), {inDate});
    if (!rows.empty()) found = ReadAccount(rows[0]);
    return Ok();
  });
  if (!status) return status.error();
  return found;
}

// No time filter applies, so expired sessions that have not been removed are listed too, unlike in
// CountLiveSessions.
Result<std::vector<SessionSummary>> OperatorRecords::SessionsOf(const std::string& inDate) {
  std::vector<SessionSummary> sessions;
  auto status = sql_.Read([&](SqlSession& db) -> Status {
    RECORDS_QUERY(rows, db,
                  "SELECT access_expires, refresh_expires FROM sessions WHERE account_in_date = $1 "
                  "ORDER BY refresh_expires DESC",
                  {inDate});
    for (const SqlRow& row : rows) sessions.push_back(SessionSummary{Number(row, 0), Number(row, 1)});
    return Ok();
  });
  if (!status) return status.error();
  return sessions;
}

Result<long long> OperatorRecords::CountAccounts() {
  long long count = 0;
  auto status = sql_.Read([&](SqlSession& db) -> Status {
    RECORDS_QUERY(rows, db, "SELECT COUNT(*) FROM accounts", {});
    // COUNT(*) without GROUP BY yields one row even for an empty table, so row 0 exists.
    count = Number(rows.at(0), 0);
    return Ok();
  });
  if (!status) return status.error();
  return count;
}

Result<long long> OperatorRecords::CountLiveSessions(Time now) {
  long long count = 0;
  auto status = sql_.Read([&](SqlSession& db) -> Status {
    // A session is live while its refresh token is, even if its access token has already expired.
    RECORDS_QUERY(rows, db, "SELECT COUNT(*) FROM sessions WHERE refresh_expires > $1", {Micros(now)});
    count = Number(rows.at(0), 0);
    return Ok();
  });
  if (!status) return status.error();
  return count;
}

Result<bool> OperatorRecords::Ban(const std::string& inDate, const std::string& reason, const AuditNote& note,
                                  Time now) {
  bool banned = false;
  auto status = sql_.Write([&](SqlSession& db) -> Status {
    RECORDS_QUERY(account, db, "SELECT 1 FROM accounts WHERE in_date = $1", {inDate});
    // Success with banned still false: the transaction commits with nothing written, and no audit
    // entry records a ban that did not happen.
    if (account.empty()) return Ok();
    // The old reason has to be read before the upsert overwrites it. Changing a ban from "spam" to
    // "cheating" is logged as "banned: spam" before and "banned: cheating" after.
    RECORDS_QUERY(before, db, "SELECT reason FROM account_bans WHERE account_in_date = $1", {inDate});
    RECORDS_EXEC(db,
                 "INSERT INTO account_bans (account_in_date, reason, banned_by, banned_at) VALUES ($1, $2, $3, $4) "
                 "ON CONFLICT (account_in_date) DO UPDATE SET reason = excluded.reason, "
                 "banned_by = excluded.banned_by, banned_at = excluded.banned_at",
                 {inDate, reason, note.operatorName, Micros(now)});
    banned = true;
    return AppendAudit(db, note, before.empty() ? "not banned" : "banned: " + Text(before[0], 0), "banned: " + reason,
                       now);
  });
  // The flag was set before the audit entry was written, so the status is checked first; a
  // rolled-back ban is reported as an error, not as true.
  if (!status) return status.error();
  return banned;
}

Result<bool> OperatorRecords::Unban(const std::string& inDate, const AuditNote& note, Time now) {
  bool unbanned = false;
  auto status = sql_.Write([&](SqlSession& db) -> Status {
    // RETURNING gives the removed reason for the audit entry and, by the absence of a row, tells
    // that there was no ban, without a separate lookup.
    RECORDS_QUERY(removed, db, "DELETE FROM account_bans WHERE account_in_date = $1 RETURNING reason", {inDate});
    if (removed.empty()) return Ok();
    unbanned = true;
    return AppendAudit(db, note, "banned: " + Text(removed[0], 0), "not banned", now);
  });
  if (!status) return status.error();
  return unbanned;
}

Result<long long> OperatorRecords::EndSessions(const std::string& inDate, const AuditNote& note, Time now) {
  long long ended = 0;
  auto status = sql_.Write([&](SqlSession& db) -> Status {
    // SqlSession answers rows and no affected count, so the ids are returned merely to be counted.
    // The audit entry is written even when nothing was ended, as "0 sessions" on both sides.
    RECORDS_QUERY(removed, db, "DELETE FROM sessions WHERE account_in_date = $1 RETURNING id", {inDate});
    ended = static_cast<long long>(removed.size());
    return AppendAudit(db, note, std::to_string(ended) + " sessions", "0 sessions", now);
  });
  if (!status) return status.error();
  return ended;
}

Status OperatorRecords::Audit(const AuditNote& note, const std::string& before, const std::string& after, Time now) {
  return sql_.Write([&](SqlSession& db) { return AppendAudit(db, note, before, after, now); });
}

Result<std::vector<Purchase>> OperatorRecords::RecentPurchases(const std::string& ownerInDate, int limit) {
  std::vector<Purchase> purchases;
  auto status = sql_.Read([&](SqlSession& db) -> Status {
    // An empty owner makes the first half of the condition true for every row, which turns the
    // filter off.
    RECORDS_QUERY(rows, db,
                  "SELECT owner_in_date, order_id, product_id, recorded_at FROM receipt_orders "
                  "WHERE $1 = '' OR owner_in_date = $1 ORDER BY recorded_at DESC LIMIT $2",
                  {ownerInDate, static_cast<std::int64_t>(limit)});
    for (const SqlRow& row : rows)
      purchases.push_back(Purchase{Text(row, 0), Text(row, 1), Text(row, 2), Number(row, 3)});
    return Ok();
  });
  if (!status) return status.error();
  return purchases;
}

Result<std::vector<Refusal>> OperatorRecords::RecentRefusals(const std::string& ownerInDate, int limit) {
  std::vector<Refusal> refusals;
  auto status = sql_.Read([&](SqlSession& db) -> Status {
    // The id breaks ties between refusals recorded in the same microsecond, so their order is
    // stable from call to call.
    RECORDS_QUERY(rows, db,
                  "SELECT owner_in_date, error_code, reason, refused_at FROM receipt_refusals "
                  "WHERE $1 = '' OR owner_in_date = $1 ORDER BY refused_at DESC, id DESC LIMIT $2",
                  {ownerInDate, static_cast<std::int64_t>(limit)});
    for (const SqlRow& row : rows)
      refusals.push_back(Refusal{Text(row, 0), Text(row, 1), Text(row, 2), Number(row, 3)});
    return Ok();
  });
  if (!status) return status.error();
  return refusals;
}

Status OperatorRecords::RecordRefusal(const Refusal& refusal) {
  return sql_.Write([&](SqlSession& db) -> Status {
    RECORDS_EXEC(db,
                 "INSERT INTO receipt_refusals (owner_in_date, error_code, reason, refused_at) VALUES ($1, $2, $3, $4)",
                 {refusal.ownerInDate, refusal.errorCode, refusal.reason, refusal.at});
    return Ok();
  });
}

Result<bool> OperatorRecords::CreateOperator(const std::string& name, const std::string& passwordHash, Time now) {
  bool created = false;
  auto status = sql_.Write([&](SqlSession& db) -> Status {
    // A taken name inserts nothing and returns no row, so the existing operator's password hash
    // stays as it was and the caller gets false instead of a failed statement.
    RECORDS_QUERY(rows, db,
                  "INSERT INTO operators (name, password_hash, created_at) VALUES ($1, $2, $3) "
                  "ON CONFLICT (name) DO NOTHING RETURNING name",
                  {name, passwordHash, Micros(now)});
    created = !rows.empty();
    return Ok();
  });
  if (!status) return status.error();
  return created;
}

// Reports lockedUntil without acting on it; comparing it with the present time is left to the
// caller.
Result<std::optional<OperatorAccount>> OperatorRecords::FindOperator(const std::string& name) {
  std::optional<OperatorAccount> found;
  auto status = sql_.Read([&](SqlSession& db) -> Status {
    RECORDS_QUERY(rows, db, "SELECT name, password_hash, failed_logins, locked_until FROM operators WHERE name = $1",
                  {name});
    if (!rows.empty()) {
      found =
          OperatorAccount{Text(rows[0], 0), Text(rows[0], 1), static_cast<int>(Number(rows[0], 2)), Number(rows[0], 3)};
    }
    return Ok();
  });
  if (!status) return status.error();
  return found;
}

Status OperatorRecords::CountFailedLogin(const std::string& name, int lockAfter, Time lockedUntil) {
  // Both uses of failed_logins in the statement see the value from before the update. With
  // lockAfter 5 and 4 failures stored, 4 + 1 reaches 5 and the lock is set; each further failure
  // moves it to the new lockedUntil. An unknown name updates no row and still succeeds.
  return sql_.Write([&](SqlSession& db) -> Status {
    // One statement, so that failed logins racing each other all count.
    RECORDS_EXEC(db,
                 "UPDATE operators SET failed_logins = failed_logins + 1, locked_until = CASE "
                 "WHEN failed_logins + 1 >= $1 THEN $2 ELSE locked_until END WHERE name = $3",
                 {static_cast<std::int64_t>(lockAfter), Micros(lockedUntil), name});
    return Ok();
  });
}

Status OperatorRecords::ClearFailedLogins(const std::string& name) {
  return sql_.Write([&](SqlSession& db) -> Status {
    RECORDS_EXEC(db, "UPDATE operators SET failed_logins = 0, locked_until = 0 WHERE name = $1", {name});
    return Ok();
  });
}

Status OperatorRecords::CreateOperatorSession(const std::string& tokenHash, const OperatorSession& session, Time now) {
  return sql_.Write([&](SqlSession& db) -> Status {
    // Each new session sweeps out the expired ones, which bounds the table. The test is the exact
    // opposite of the one in FindOperatorSession, so no session it would still accept is removed.
    RECORDS_EXEC(db, "DELETE FROM operator_sessions WHERE expires_at <= $1", {Micros(now)});
    RECORDS_EXEC(db,
                 "INSERT INTO operator_sessions (token_hash, operator_name, csrf_token, expires_at) "
                 "VALUES ($1, $2, $3, $4)",
                 {tokenHash, session.operatorName, session.csrfToken, session.expiresAt});
    return Ok();
  });
}

// An expired session and an unknown token give the same empty answer.
Result<std::optional<OperatorSession>> OperatorRecords::FindOperatorSession(const std::string& tokenHash, Time now) {
  std::optional<OperatorSession> found;
  auto status = sql_.Read([&](SqlSession& db) -> Status {
    RECORDS_QUERY(rows, db,
                  "SELECT operator_name, csrf_token, expires_at FROM operator_sessions "
                  "WHERE token_hash = $1 AND expires_at > $2",
                  {tokenHash, Micros(now)});
    if (!rows.empty()) found = OperatorSession{Text(rows[0], 0), Text(rows[0], 1), Number(rows[0], 2)};
    return Ok();
  });
  if (!status) return status.error();
  return found;
}

// A hash that is not there deletes nothing and still succeeds, so ending a session twice does no
// harm.
Status OperatorRecords::EndOperatorSession(const std::string& tokenHash) {
  return sql_.Write([&](SqlSession& db) -> Status {
    RECORDS_EXEC(db, "DELETE FROM operator_sessions WHERE token_hash = $1", {tokenHash});
    return Ok();
  });
}

Result<std::vector<AuditEntry>> OperatorRecords::RecentAudit(int limit) {
  std::vector<AuditEntry> entries;
  auto status = sql_.Read([&](SqlSession& db) -> Status {
    // Ordered by id rather than by time, so entries with equal or backward-moving times keep their
    // order of insertion.
    RECORDS_QUERY(rows, db,
                  "SELECT at, operator_name, action, target, before_state, after_state FROM operator_audit "
                  "ORDER BY id DESC LIMIT $1",
                  {static_cast<std::int64_t>(limit)});
    for (const SqlRow& row : rows) {
      entries.push_back(
          AuditEntry{Number(row, 0), Text(row, 1), Text(row, 2), Text(row, 3), Text(row, 4), Text(row, 5)});
    }
    return Ok();
  });
  if (!status) return status.error();
  return entries;
}

}  // namespace backend::storage
