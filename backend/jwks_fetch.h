// Fetches a key set over HTTPS (the server's certificate and name checked against the system's
// trusted authorities), with the lifetime its Cache-Control header gives it. Plain HTTP is
// taken only from this machine (127.0.0.1, ::1, localhost), for tests and a local stand-in.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "backend/result.h"

namespace backend {

struct FetchedJwks {
  std::string body;
  std::chrono::seconds lifetime;  // max-age, bounded; an hour when the answer names none
};

inline constexpr size_t kMaxJwksBytes = 256 * 1024;
inline constexpr std::chrono::seconds kDefaultJwksLifetime{3600};
inline constexpr std::chrono::seconds kMaxJwksLifetime{24 * 3600};

// A key set's address taken apart; none when it is not scheme://host[:port][/path].
struct JwksUrlParts {
  std::string origin;  // scheme://host[:port]
  std::string host;
  std::string path;
};
std::optional<JwksUrlParts> SplitJwksUrl(const std::string& url);

// Ok for an https:// URL, or an http:// one on loopback; otherwise an Error saying why.
Status CheckJwksUrl(const std::string& url);
// The lifetime that a Cache-Control header value gives ("public, max-age=19800, ...").
std::chrono::seconds JwksLifetime(const std::string& cacheControl);
// Any failure (no connection, timeout, a status other than 200, an answer over 256 KiB) is a
// 503 Error. (jwks_url.cpp holds the address rules, jwks_fetch.cpp the fetch itself.)
Result<FetchedJwks> FetchJwks(const std::string& url, std::chrono::seconds timeout);

}  // namespace backend
