// Operator logins to the console: the password checked against its scrypt hash, a failed
// login counted and, after as many in a row as the settings allow, the account locked for a
// while; a session held in a cookie whose SHA-256 alone is stored, with a CSRF token of its
// own that every change must carry.
#pragma once

#include <optional>
#include <string>

#include "backend/clock.h"
#include "backend/operator/operator_settings.h"
#include "backend/result.h"
#include "backend/storage/operator_records.h"

namespace backend::operator_console {

inline constexpr const char* kSessionCookie = "berrimax_operator";

struct ConsoleSession {
  std::string operatorName;
  std::string csrfToken;
};

class ConsoleAuth {
 public:
  ConsoleAuth(storage::OperatorRecords& records, const OperatorSettings& settings, Clock& clock);

  // The new session's cookie value; a 401 Error for a wrong name or password (the same
  // message and about the same time for both, so names cannot be probed), a 429 for a locked
  // account.
  Result<std::string> Login(const std::string& name, const std::string& password);
  // The session of a Cookie header, when it holds one this server issued and it is live.
  std::optional<ConsoleSession> SessionOf(const std::string& cookieHeader);
  void Logout(const std::string& cookieHeader);
  // Whether token is the session's CSRF token (compared in constant time).
  static bool CsrfMatches(const ConsoleSession& session, const std::string& token);

  // The Set-Cookie value for a new session, and the one that clears it.
  std::string SessionCookie(const std::string& value) const;
  std::string ClearedCookie() const;

 private:
  static std::string CookieValue(const std::string& cookieHeader);

  storage::OperatorRecords& records_;
  OperatorSettings settings_;
  Clock& clock_;
  // Checked against when the name is unknown, so that takes as long to refuse as a wrong password.
  std::string decoyHash_;
};

}  // namespace backend::operator_console
