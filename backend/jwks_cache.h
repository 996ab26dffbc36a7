// The key set that checks Google ID tokens, read once from a file or kept from an HTTPS URL.
// A fetched set is kept for the lifetime its answer gives and then fetched again; a token that
// names a key the set does not hold fetches it again at once (Google rotates its keys), but no
// more often than the refresh interval, so forged key ids cannot make the service hammer the
// key server. One request fetches at a time: the others go on with the keys already held and
// never wait for a slow key server.
#pragma once

#include <chrono>
#include <memory>
#include <mutex>
#include <string>

#include "backend/clock.h"
#include "backend/jwks.h"
#include "backend/result.h"

namespace backend {

struct JwksSource {
  std::string file;  // a key set file; wins over the URL when both are set
  std::string url;
  std::chrono::seconds minRefreshInterval{60};
  std::chrono::seconds fetchTimeout{5};
};

class JwksCache {
 public:
  JwksCache(JwksSource source, std::shared_ptr<Clock> clock);

  bool Configured() const { return !source_.file.empty() || !source_.url.empty(); }
  // The key named id; 401 when the set does not hold it, 503 when no set could be had.
  Result<VerifyingKey> Find(const std::string& id);

 private:
  // Fetches the set when it is due and no other request is fetching it (takes the lock itself).
  void RefreshIfDue(bool idKnown);

  JwksSource source_;
  std::shared_ptr<Clock> clock_;
  std::mutex mutex_;
  std::shared_ptr<const KeySet> keys_;  // null until a set was read
  std::optional<Error> lastError_;
  Time expiresAt_{};
  Time lastAttempt_{};
  bool attempted_ = false;
  bool fetching_ = false;
};

}  // namespace backend
