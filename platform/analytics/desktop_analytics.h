#pragma once
// The analytics service on a desktop: every event is appended as one JSON line to
// "analytics_events.jsonl" in the data directory (see event_line.h for the line, events_file.h
// for the size limit), so a person or a script can see exactly what the game reported.
//
// The prerequisite check waits "analytics.checkDelaySeconds" (default 0.5) of real game time,
// as a real service takes a moment to come up, then checks on a worker thread that the events
// file can be written and answers Usable, or StorageUnavailable (no data directory, or one
// that cannot be written). The check is registered as work in flight with the engine, so a
// headless frame waits for its answer; the delay runs on the engine clock.
//
// Settings: "analytics.checkDelaySeconds" (seconds, 0.5), "analytics.maxFileBytes" (bytes,
// 1048576) and the data directory of data_directory.h.
//
// Destroy it before the engine it was started in: the destructor waits for a check in flight,
// whose answer goes through that engine's dispatcher.

#include <memory>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/analytics/analytics_service.h"
#include "platform/analytics/events_file.h"

namespace platform {

class DesktopAnalytics : public AnalyticsService {
 public:
  static constexpr std::string_view kEventsFileName = "analytics_events.jsonl";
  static constexpr double kDefaultCheckDelaySeconds = 0.5;
  static constexpr std::int64_t kDefaultMaxFileBytes = 1 << 20;

  DesktopAnalytics();
  DesktopAnalytics(const DesktopAnalytics&) = delete;
  DesktopAnalytics& operator=(const DesktopAnalytics&) = delete;
  ~DesktopAnalytics() override;

  void CheckAndFixDependenciesAsync(CheckDone done) override;
  // Sets the service up on first use: the events file in the data directory.
  const AnalyticsApp& DefaultApp() override;
  // Appends the event to the events file; before DefaultApp it is dropped with an error line.
  void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters = {}) override;

  // Blocks until every check that has begun has answered.
  void WaitForChecks();

 private:
  struct Workers {
    std::vector<std::thread> threads;  // touched on the main thread only
    void JoinAll();
  };

  std::shared_ptr<Workers> workers_ = std::make_shared<Workers>();
  AnalyticsApp app_;
  std::optional<EventsFile> file_;
  bool appReady_ = false;
  bool reportedNoFile_ = false;
};

}  // namespace platform
