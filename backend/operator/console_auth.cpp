/*
 * Logs operators in and ties later requests to their session. Login makes a random token and hands
 * it back for the cookie; SessionOf and Logout take it out of the Cookie header again and hash it
 * to reach the stored row. Accounts, failure counts and sessions are kept through the
 * OperatorRecords passed in, held by reference like the clock, so both must outlive this object.
 */
#include "backend/operator/console_auth.h"

#include <openssl/crypto.h>

#include "backend/crypto.h"
#include "backend/operator/password_hash.h"

namespace backend::operator_console {

namespace {

std::int64_t Micros(Time time) { return time.time_since_epoch().count(); }

}  // namespace

ConsoleAuth::ConsoleAuth(storage::OperatorRecords& records, const OperatorSettings& settings, Clock& clock)
    : records_(records), settings_(settings), clock_(clock), decoyHash_(HashPassword(RandomHex(16)).value_or("")) {}

Result<std::string> ConsoleAuth::Login(const std::string& name, const std::string& password) {
  const Error refused = BadUnauthorized("The name or the password is wrong.");
  auto account = records_.FindOperator(name);
  if (!account) return account.error();
  // The outer Result carries a failed lookup; an empty value inside it means there is no such
  // operator.
  if (!*account) {
    (void)CheckPassword(password, decoyHash_);
    return refused;
  }
  Time now = clock_.Now();
  // Tested before the password, so even the right one is refused until lockedUntil, and tries made
  // meanwhile are not counted.
  if ((*account)->lockedUntil > Micros(now)) {
    return TooManyRequests("Too many failed logins: this operator is locked out for a while.");
  }
  if (!CheckPassword(password, (*account)->passwordHash)) {
    auto counted = records_.CountFailedLogin(name, settings_.lockoutAfterFailedLogins, now + settings_.lockout);
    if (!counted) return counted.error();
    return refused;
  }
  // A login with no failures behind it skips this write. If clearing fails, no session is made.
  if ((*account)->failedLogins > 0) {
    if (auto cleared = records_.ClearFailedLogins(name); !cleared) return cleared.error();
  }
  std::string token = RandomHex(32);
  storage::OperatorSession session{
      name, RandomHex(32), Micros(now + std::chrono::duration_cast<std::chrono::microseconds>(settings_.session))};
  if (auto created = records_.CreateOperatorSession(Sha256Hex(token), session, now); !created) return created.error();
  return token;
}

std::optional<ConsoleSession> ConsoleAuth::SessionOf(const std::string& cookieHeader) {
  std::string value = CookieValue(cookieHeader);
  if (value.empty()) return std::nullopt;
  auto session = records_.FindOperatorSession(Sha256Hex(value), clock_.Now());
  // A storage error counts as no session, so the request is treated as logged out.
  if (!session || !*session) return std::nullopt;
  return ConsoleSession{(*session)->operatorName, (*session)->csrfToken};
}

void ConsoleAuth::Logout(const std::string& cookieHeader) {
  std::string value = CookieValue(cookieHeader);
  if (!value.empty()) (void)records_.EndOperatorSession(Sha256Hex(value));
}

bool ConsoleAuth::CsrfMatches(const ConsoleSession& session, const std::string& token) {
  // The sizes must match first because CRYPTO_memcmp reads token.size() bytes from both buffers.
  return !token.empty() && token.size() == session.csrfToken.size() &&
         CRYPTO_memcmp(token.data(), session.csrfToken.data(), token.size()) == 0;
}

std::string ConsoleAuth::SessionCookie(const std::string& value) const {
  return std::string(kSessionCookie) + "=" + value + "; Path=/console/; HttpOnly; SameSite=Strict" +
         (settings_.secureCookie ? "; Secure" : "") +
         "; Max-Age=" + std::to_string(std::chrono::duration_cast<std::chrono::seconds>(settings_.session).count());
}

// Name and Path must equal those in SessionCookie, or the browser keeps the old cookie.
std::string ConsoleAuth::ClearedCookie() const {
  return std::string(kSessionCookie) + "=; Path=/console/; HttpOnly; SameSite=Strict" +
         (settings_.secureCookie ? "; Secure" : "") + "; Max-Age=0";
}

// The value of our cookie in a Cookie header ("a=1; berrimax_operator=...; b=2").
std::string ConsoleAuth::CookieValue(const std::string& cookieHeader) {
  // The "=" is part of the match, so a cookie whose name merely starts the same is passed over.
  const std::string wanted = std::string(kSessionCookie) + "=";
  size_t start = 0;
  while (start < cookieHeader.size()) {
    size_t end = cookieHeader.find(';', start);
    if (end == std::string::npos) end = cookieHeader.size();
    std::string pair = cookieHeader.substr(start, end - start);
    size_t first = pair.find_first_not_of(' ');
    if (first != std::string::npos && pair.compare(first, wanted.size(), wanted) == 0) {
      return pair.substr(first + wanted.size());
    }
    // After the last pair end is the header's size, so start passes it and the loop stops.
    start = end + 1;
  }
  return "";
}

}  // namespace backend::operator_console
