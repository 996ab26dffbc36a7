/*
 * Trades a signed service-account assertion for a bearer token over HTTP and hands that token out
 * until shortly before it expires. Get and Forget take the mutex; Exchange takes none and relies
 * on Get holding it, so token_ and renewAt_ change together. A failed exchange leaves both as they
 * were, and the next Get tries again.
 */
#include "backend/receipts/play_access_token.h"

#include <httplib.h>

#include <nlohmann/json.hpp>

#include "backend/receipts/web_address.h"

namespace backend {

namespace {

// A token is renewed this long before the endpoint says it expires, so that no lookup
// travels with a token that runs out on the way.
constexpr std::chrono::seconds kRenewalMargin{60};

}  // namespace

PlayAccessToken::PlayAccessToken(ServiceAccount account, std::string tokenUrl, std::chrono::seconds timeout)
    : account_(std::move(account)), tokenUrl_(std::move(tokenUrl)), timeout_(timeout) {}

Result<std::string> PlayAccessToken::Get() {
  std::lock_guard lock(mutex_);
  // Measured on the steady clock, so that setting the wall clock does not change how long a token
  // is kept.
  if (!token_.empty() && std::chrono::steady_clock::now() < renewAt_) return token_;
  return Exchange();
}

void PlayAccessToken::Forget() {
  std::lock_guard lock(mutex_);
  // An empty token_ alone voids the cache: Get tests it first, so a stale renewAt_ does no harm.
  token_.clear();
}

Result<std::string> PlayAccessToken::Exchange() {
  const auto address = SplitWebAddress(tokenUrl_);
  if (!address) return InternalError("The store's token address '" + tokenUrl_ + "' is not a web address.");
  // The audience is the very URL the assertion is posted to. Its times need the system clock,
  // because JWT times count from the Unix epoch.
  const std::string assertion =
      account_.SignedAssertion(kAndroidPublisherScope, tokenUrl_, std::chrono::system_clock::now());
  if (assertion.empty()) return InternalError("Purchases cannot be checked now (signing the store login failed).");

  httplib::Client client(address->origin);
  client.set_connection_timeout(timeout_);
  client.set_read_timeout(timeout_);
  client.set_write_timeout(timeout_);
  const std::string form = "grant_type=" + PercentEncode("urn:ietf:params:oauth:grant-type:jwt-bearer") +
                           "&assertion=" + PercentEncode(assertion);
  const auto answer =
      client.Post((address->path.empty() ? "/" : address->path).c_str(), form, "application/x-www-form-urlencoded");
  if (!answer) return Unavailable("The store cannot be reached now; the purchase is checked later.");
  // OAuth token endpoints report a rejected assertion as 400 (invalid_grant), so it counts as a
  // refusal like 401 and 403.
  if (answer->status == 401 || answer->status == 403 || answer->status == 400) {
    return InternalError("Purchases cannot be checked now (the store refused the server's service account).");
  }
  if (answer->status != 200) return Unavailable("The store cannot check purchases now; the purchase is checked later.");
  const auto body = nlohmann::json::parse(answer->body, nullptr, false);
  const auto token = body.is_object() ? body.find("access_token") : body.end();
  if (!body.is_object() || token == body.end() || !token->is_string() || token->get<std::string>().empty()) {
    return Unavailable("The store answered its login unreadably; the purchase is checked later.");
  }
  long long lifetime = 3600;
  if (auto expires = body.find("expires_in"); expires != body.end() && expires->is_number_integer()) {
    lifetime = expires->get<long long>();
  }
  token_ = token->get<std::string>();
  // A lifetime of 3600 renews after 3540 seconds; one of 60 or less is due at once, so the next
  // Get exchanges again.
  renewAt_ = std::chrono::steady_clock::now() + std::chrono::seconds(lifetime) - kRenewalMargin;
  return token_;
}

}  // namespace backend
