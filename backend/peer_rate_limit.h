// A token bucket per peer address: each peer may make `burst` requests at once, then one more
// every 60/perMinute seconds. The guest and Google logins go through one, so a single client
// cannot fill the database with accounts or sessions. Thread-safe; its memory is bounded.
#pragma once

#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "backend/clock.h"

namespace backend {

class PeerRateLimit {
 public:
  // perMinute 0 lets every request through.
  PeerRateLimit(int perMinute, int burst, const Clock& clock);

  // Takes one token of the peer's bucket: nullopt when there was one, else how long the peer
  // must wait for the next (whole seconds, at least 1).
  std::optional<std::chrono::seconds> Take(const std::string& peer);

 private:
  void ForgetFullBuckets(Time now);

  const int perMinute_;
  const std::chrono::microseconds interval_;   // one token refills in this time
  const std::chrono::microseconds tolerance_;  // burst - 1 intervals
  const Clock& clock_;
  std::mutex mutex_;
  // The bucket as the time at which it would be full again: whole microseconds, so a peer
  // that waits the answered time always finds its token.
  std::map<std::string, Time> fullAt_;
};

}  // namespace backend
