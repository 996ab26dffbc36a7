// The faults a test can switch on in the service's settings: maintenance, a per-account rate
// limit, added latency and a share of injected server errors. Thread-safe.
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <string>

#include "backend/clock.h"
#include "backend/config.h"
#include "backend/error.h"

namespace backend {

class FaultGate {
 public:
  FaultGate(const FaultSettings& settings, Clock& clock);
  void Set(const FaultSettings& settings);
  // The settings in force now.
  FaultSettings Current();

  // Before a request is routed: waits the added latency, then the maintenance answer.
  std::optional<Error> BeforeRouting();
  // Once the caller is known (account in-date, or "peer:" and the peer for routes without a
  // sign-in): the rate limit, then the injected server errors.
  std::optional<Error> ForCaller(const std::string& caller);

 private:
  struct Window {
    Time start;
    int count = 0;
  };

  Clock& clock_;
  std::mutex mutex_;
  FaultSettings settings_;
  std::mt19937 random_;
  std::map<std::string, Window> windows_;  // requests per caller in the current minute
};

}  // namespace backend
