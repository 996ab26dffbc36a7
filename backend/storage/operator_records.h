// The operators' tables over plain SQL (sql_runner.h), the same statements on SQLite and
// PostgreSQL: account bans, refused receipts, operator accounts and sessions, the audit log,
// and the searches and lists the operator console shows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "backend/clock.h"
#include "backend/result.h"
#include "backend/storage/sql_runner.h"

namespace backend::storage {

struct AccountSummary {
  std::string inDate;
  std::optional<std::string> nickname;
  std::optional<std::string> federationId;
  bool guest = false;
  std::int64_t createdAt = 0;            // microseconds
  std::optional<std::string> banReason;  // set while banned
};

struct SessionSummary {
  std::int64_t accessExpires = 0;
  std::int64_t refreshExpires = 0;
};

struct Purchase {
  std::string ownerInDate;
  std::string orderId;
  std::string productId;
  std::int64_t at = 0;
};

struct Refusal {
  std::string ownerInDate;
  std::string errorCode;
  std::string reason;
  std::int64_t at = 0;
};

struct OperatorAccount {
  std::string name;
  std::string passwordHash;
  int failedLogins = 0;
  std::int64_t lockedUntil = 0;  // microseconds; logins refused before this
};

struct OperatorSession {
  std::string operatorName;
  std::string csrfToken;
  std::int64_t expiresAt = 0;
};

struct AuditEntry {
  std::int64_t at = 0;
  std::string operatorName;
  std::string action;
  std::string target;
  std::string before;
  std::string after;
};

// What an operator's change does to the audit log: one entry, written in the change's transaction.
struct AuditNote {
  std::string operatorName;
  std::string action;
  std::string target;
};

class OperatorRecords {
 public:
  explicit OperatorRecords(SqlRunner& sql) : sql_(sql) {}

  // --- players ---
  // Accounts whose in-date is query, or whose nickname or federated e-mail starts with it
  // (letters compared without case), at most limit of them.
  Result<std::vector<AccountSummary>> SearchAccounts(const std::string& query, int limit);
  Result<std::optional<AccountSummary>> FindAccount(const std::string& inDate);
  Result<std::vector<SessionSummary>> SessionsOf(const std::string& inDate);
  Result<long long> CountAccounts();
  Result<long long> CountLiveSessions(Time now);

  // Bans the account (or changes the reason); false when there is no such account.
  Result<bool> Ban(const std::string& inDate, const std::string& reason, const AuditNote& note, Time now);
  // false when the account was not banned.
  Result<bool> Unban(const std::string& inDate, const AuditNote& note, Time now);
  // The number of sessions ended.
  Result<long long> EndSessions(const std::string& inDate, const AuditNote& note, Time now);
  // Writes an audit entry on its own, for changes made through the Storage interface.
  Status Audit(const AuditNote& note, const std::string& before, const std::string& after, Time now);

  // --- purchases ---
  // ownerInDate empty = every account's.
  Result<std::vector<Purchase>> RecentPurchases(const std::string& ownerInDate, int limit);
  Result<std::vector<Refusal>> RecentRefusals(const std::string& ownerInDate, int limit);
  Status RecordRefusal(const Refusal& refusal);

  // --- operators ---
  // false when the name is taken.
  Result<bool> CreateOperator(const std::string& name, const std::string& passwordHash, Time now);
  Result<std::optional<OperatorAccount>> FindOperator(const std::string& name);
  // Counts a failed login; from the lockAfter-th in a row the account is locked until lockedUntil.
  Status CountFailedLogin(const std::string& name, int lockAfter, Time lockedUntil);
  Status ClearFailedLogins(const std::string& name);
  Status CreateOperatorSession(const std::string& tokenHash, const OperatorSession& session, Time now);
  Result<std::optional<OperatorSession>> FindOperatorSession(const std::string& tokenHash, Time now);
  Status EndOperatorSession(const std::string& tokenHash);

  // --- the audit log ---
  Result<std::vector<AuditEntry>> RecentAudit(int limit);

 private:
  SqlRunner& sql_;
};

}  // namespace backend::storage
