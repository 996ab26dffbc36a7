#include "backend/jwks_fetch.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>

namespace backend {

namespace {

struct UrlParts {
  std::string origin;  // scheme://host[:port]
  std::string host;
  std::string path;
};

std::optional<UrlParts> Split(const std::string& url) {
  size_t scheme = url.find("://");
  if (scheme == std::string::npos) return std::nullopt;
  size_t slash = url.find('/', scheme + 3);
  UrlParts parts{url.substr(0, slash), "", slash == std::string::npos ? "/" : url.substr(slash)};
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

bool IsLoopback(const std::string& host) { return host == "127.0.0.1" || host == "[::1]" || host == "localhost"; }

Error Unreachable(const std::string& why) {
  return Unavailable("Google sign-in cannot check tokens right now: the key set " + why);
}

}  // namespace

Status CheckJwksUrl(const std::string& url) {
  auto parts = Split(url);
  if (parts && url.rfind("https://", 0) == 0) return Ok();
  if (parts && url.rfind("http://", 0) == 0 && IsLoopback(parts->host)) return Ok();
  return BadParameter("signin.jwksUrl must be an https:// URL (plain http:// only on 127.0.0.1 or localhost).");
}

std::chrono::seconds JwksLifetime(const std::string& cacheControl) {
  std::string lower = cacheControl;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  if (lower.find("no-store") != std::string::npos || lower.find("no-cache") != std::string::npos) {
    return std::chrono::seconds(0);
  }
  size_t at = lower.find("max-age=");
  if (at == std::string::npos) return kDefaultJwksLifetime;
  const char* begin = lower.data() + at + 8;
  long long seconds = 0;
  auto [end, error] = std::from_chars(begin, lower.data() + lower.size(), seconds);
  if (error == std::errc::result_out_of_range) return kMaxJwksLifetime;
  if (error != std::errc() || end == begin || seconds < 0) return kDefaultJwksLifetime;
  return std::min(std::chrono::seconds(seconds), kMaxJwksLifetime);
}

Result<FetchedJwks> FetchJwks(const std::string& url, std::chrono::seconds timeout) {
  if (auto checked = CheckJwksUrl(url); !checked) return checked.error();
  auto parts = Split(url);
  httplib::Client client(parts->origin);
  if (!client.is_valid()) return Unreachable("address " + parts->origin + " is not usable.");
  client.enable_server_certificate_verification(true);
  client.set_connection_timeout(timeout);
  client.set_read_timeout(timeout);
  client.set_write_timeout(timeout);
  client.set_follow_location(false);
  std::string body;
  bool tooLarge = false;
  auto answer = client.Get(parts->path.c_str(), [&](const char* data, size_t length) {
    tooLarge = body.size() + length > kMaxJwksBytes;
    if (!tooLarge) body.append(data, length);
    return !tooLarge;
  });
  if (tooLarge) return Unreachable("is larger than 256 KiB.");
  if (!answer) return Unreachable("could not be fetched (" + httplib::to_string(answer.error()) + ").");
  if (answer->status != 200) return Unreachable("answered HTTP " + std::to_string(answer->status) + ".");
  return FetchedJwks{std::move(body), JwksLifetime(answer->get_header_value("Cache-Control"))};
}

}  // namespace backend
