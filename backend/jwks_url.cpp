/*
 * Takes a key set's address apart, decides by scheme and host whether it may be fetched, and turns
 * a Cache-Control value into a bounded lifetime.
 */
#include <algorithm>
#include <cctype>
#include <charconv>

#include "backend/jwks_fetch.h"

namespace backend {

namespace {

bool IsLoopback(const std::string& host) { return host == "127.0.0.1" || host == "[::1]" || host == "localhost"; }

}  // namespace

std::optional<JwksUrlParts> SplitJwksUrl(const std::string& url) {
  size_t scheme = url.find("://");
  if (scheme == std::string::npos) return std::nullopt;
  size_t slash = url.find('/', scheme + 3);
  JwksUrlParts parts{url.substr(0, slash), "", slash == std::string::npos ? "/" : url.substr(slash)};
  std::string authority = parts.origin.substr(scheme + 3);
  if (authority.empty() || authority.find('@') != std::string::npos) return std::nullopt;
  if (authority.front() == '[') {
    size_t close = authority.find(']');
    if (close == std::string::npos) return std::nullopt;
    parts.host = authority.substr(0, close + 1);
  } else {
    parts.host = authority.substr(0, authority.find(':'));
  }
  return parts;
}

Status CheckJwksUrl(const std::string& url) {
  auto parts = SplitJwksUrl(url);
  if (parts && url.rfind("https://", 0) == 0) return Ok();
  if (parts && url.rfind("http://", 0) == 0 && IsLoopback(parts->host)) return Ok();
  return BadParameter("signin.jwksUrl must be an https:// URL (plain http:// only on 127.0.0.1 or localhost).");
}

std::chrono::seconds JwksLifetime(const std::string& cacheControl) {
  std::string lower = cacheControl;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  // These directives win over any max-age in the same value.
  if (lower.find("no-store") != std::string::npos || lower.find("no-cache") != std::string::npos) {
    return std::chrono::seconds(0);
  }
  size_t at = lower.find("max-age=");
  if (at == std::string::npos) return kDefaultJwksLifetime;
  const char* begin = lower.data() + at + 8;
  long long seconds = 0;
  // Parsing stops at the first non-digit, so "max-age=19800, public" gives 19800 seconds; 100000
  // is cut to 86400, and a number too large for long long gets that same maximum instead of the
  // default.
  auto [end, error] = std::from_chars(begin, lower.data() + lower.size(), seconds);
  if (error == std::errc::result_out_of_range) return kMaxJwksLifetime;
  if (error != std::errc() || end == begin || seconds < 0) return kDefaultJwksLifetime;
  return std::min(std::chrono::seconds(seconds), kMaxJwksLifetime);
}

}  // namespace backend
