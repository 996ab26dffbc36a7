/*
 * Lets a test answer held checks and read back event names; the answers run on a second thread
 * that is joined at once.
 */
#include "platform/analytics/fake_analytics.h"

#include <thread>

namespace platform {

void FakeAnalytics::CompleteChecks(CheckStatus status) {
  // Taken out first, so a check requested by a callback waits for the next call instead of
  // changing the list being walked.
  auto checks = std::move(pendingChecks_);
  pendingChecks_.clear();
  std::thread service([&checks, status] {
    for (auto& done : checks) done(status);
  });
  service.join();
}

std::vector<std::string> FakeAnalytics::EventNames() const {
  std::vector<std::string> names;
  for (const auto& event : events) names.push_back(event.name);
  return names;
}

}  // namespace platform
