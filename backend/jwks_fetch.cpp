/*
 * Checks the address, then downloads the key set in a single size-limited GET and returns the body
 * with its lifetime, or one Error and no part of the body.
 */
#include "backend/jwks_fetch.h"

#include <httplib.h>

namespace backend {

namespace {

Error Unreachable(const std::string& why) {
  return Unavailable("Google sign-in cannot check tokens right now: the key set " + why);
}

}  // namespace

Result<FetchedJwks> FetchJwks(const std::string& url, std::chrono::seconds timeout) {
  if (auto checked = CheckJwksUrl(url); !checked) return checked.error();
  // CheckJwksUrl accepts only what SplitJwksUrl can take apart, so parts holds a value here.
  auto parts = SplitJwksUrl(url);
  httplib::Client client(parts->origin);
  if (!client.is_valid()) return Unreachable("address " + parts->origin + " is not usable.");
  client.enable_server_certificate_verification(true);
  client.set_connection_timeout(timeout);
  client.set_read_timeout(timeout);
  client.set_write_timeout(timeout);
  // The address rules were applied to this URL alone; a redirect stays unfollowed and fails the
  // status test below.
  client.set_follow_location(false);
  std::string body;
  bool tooLarge = false;
  auto answer = client.Get(parts->path.c_str(), [&](const char* data, size_t length) {
    tooLarge = body.size() + length > kMaxJwksBytes;
    if (!tooLarge) body.append(data, length);
    return !tooLarge;
  });
  // Must come before the test of answer: stopping the receiver makes the request itself fail,
  // which would hide the real reason.
  if (tooLarge) return Unreachable("is larger than 256 KiB.");
  if (!answer) return Unreachable("could not be fetched (" + httplib::to_string(answer.error()) + ").");
  if (answer->status != 200) return Unreachable("answered HTTP " + std::to_string(answer->status) + ".");
  return FetchedJwks{std::move(body), JwksLifetime(answer->get_header_value("Cache-Control"))};
}

}  // namespace backend
