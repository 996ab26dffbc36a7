#pragma once
// A scriptable analytics service for tests. It records every event it is given, and holds
// every prerequisite check until the test answers it with any status; the answer is given on
// a thread of its own, as the real service does, and that thread is joined before
// CompleteChecks returns. Main thread only otherwise.

#include <string>
#include <vector>

#include "platform/analytics/analytics_service.h"

namespace platform {

class FakeAnalytics : public AnalyticsService {
 public:
  struct Event {
    std::string name;
    std::vector<AnalyticsParameter> parameters;
  };

  void CheckAndFixDependenciesAsync(CheckDone done) override { pendingChecks_.push_back(std::move(done)); }
  const AnalyticsApp& DefaultApp() override {
    ++defaultAppCalls;
    return app_;
  }
  void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters = {}) override {
    events.push_back({name, parameters});
  }

  // Answers every check asked for so far with `status`, from another thread.
  void CompleteChecks(CheckStatus status);
  std::size_t pendingChecks() const { return pendingChecks_.size(); }

  // The names of the recorded events, in order.
  std::vector<std::string> EventNames() const;

  std::vector<Event> events;
  int defaultAppCalls = 0;

 private:
  std::vector<CheckDone> pendingChecks_;
  AnalyticsApp app_{"fake", {}};
};

}  // namespace platform
