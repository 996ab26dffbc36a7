/*
 * Writes reported events to a file on disk and answers the prerequisite check from a worker
 * thread. A check is first posted again and again to the engine's dispatcher until its delay has
 * passed, then a thread probes the events file and hands the result to the caller. DefaultApp has
 * to run before LogEvent, because it creates the EventsFile that LogEvent appends to; a passed
 * check does not do that. Pending checks hold the engine by reference, so it must outlive them.
 */
#include "platform/analytics/desktop_analytics.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <exception>
#include <system_error>

#include "engine/core/private_files.h"
#include "engine/engine.h"
#include "platform/analytics/data_directory.h"
#include "platform/analytics/event_line.h"

namespace platform {

namespace {

// Runs `action` on the main thread once the engine's real time reaches `due`; asked once a
// frame, so a headless run sees the same delay every time.
void PostWhenDue(engine::Engine& engine, double due, std::function<void()> action) {
  engine.dispatcher().Post([&engine, due, action = std::move(action)]() mutable {
    // The epsilon keeps a clock that lands a rounding error short of `due` from costing another
    // frame.
    if (engine.clock().unscaledTime() + engine::kTimeEpsilon >= due) {
      action();
    } else {
      PostWhenDue(engine, due, std::move(action));
    }
  });
}

// Worker thread: can the events file be created and appended to? Touches nothing but the disk.
CheckStatus CheckStorage(const std::filesystem::path& eventsFile) {
  if (eventsFile.empty()) return CheckStatus::StorageUnavailable;
  if (!engine::MakePrivateDirectories(eventsFile.parent_path()).empty()) return CheckStatus::StorageUnavailable;
  // Opening for append leaves the lines of an existing file alone, and the probe itself writes
  // nothing.
  const int probe = engine::OpenPrivateAppend(eventsFile, nullptr);
  if (probe < 0) return CheckStatus::StorageUnavailable;
  ::close(probe);
  return CheckStatus::Usable;
}

std::filesystem::path EventsFilePath(engine::Engine& engine) {
  const auto dir = DataDirectory(engine);
  return dir.empty() ? std::filesystem::path() : dir / DesktopAnalytics::kEventsFileName;
}

}  // namespace

void DesktopAnalytics::Workers::JoinAll() {
  for (auto& thread : threads)
    if (thread.joinable()) thread.join();
  threads.clear();
}

DesktopAnalytics::DesktopAnalytics() = default;

// A std::thread destroyed while still joinable ends the program, so the checks are joined first.
DesktopAnalytics::~DesktopAnalytics() { WaitForChecks(); }

// Covers threads already started. A check still in its delay has no thread yet and is not waited
// for.
void DesktopAnalytics::WaitForChecks() { workers_->JoinAll(); }

void DesktopAnalytics::CheckAndFixDependenciesAsync(CheckDone done) {
  engine::Engine& engine = engine::Current();
  const double delay = engine.settings().Get<double>("analytics.checkDelaySeconds", kDefaultCheckDelaySeconds);
  const double due = engine.clock().unscaledTime() + delay;
  // Weak, so a delayed check does not keep Workers alive past the service: a thread started then
  // would have nobody to join it.
  std::weak_ptr<Workers> weakWorkers = workers_;
  // The path is worked out here, on the main thread, because that reads engine settings; the
  // worker gets a finished path.
  auto start = [&engine, weakWorkers, file = EventsFilePath(engine), done = std::move(done)]() mutable {
    auto workers = weakWorkers.lock();
    if (!workers) return;  // the service is gone: nobody waits for the answer
    engine::Dispatcher& dispatcher = engine.dispatcher();
    // Counted before the thread exists, so there is no moment when the check is running but the
    // engine sees no work in flight.
    dispatcher.BeginWork();
    workers->threads.emplace_back([&dispatcher, file = std::move(file), done = std::move(done)] {
      CheckStatus status = CheckStatus::Failed;
      try {
        status = CheckStorage(file);
      } catch (const std::exception&) {
        status = CheckStatus::Failed;
      }
      done(status);
      // After `done`, so whatever the answer posts to the dispatcher is in place before the work
      // counts as finished.
      dispatcher.EndWork();
    });
  };
  PostWhenDue(engine, due, std::move(start));
}

const AnalyticsApp& DesktopAnalytics::DefaultApp() {
  if (appReady_) return app_;
  engine::Engine& engine = engine::Current();
  app_.name = "berrimax";
  app_.eventsFile = EventsFilePath(engine);
  if (!app_.eventsFile.empty()) {
    auto maxBytes = engine.settings().Get<std::int64_t>("analytics.maxFileBytes", kDefaultMaxFileBytes);
    // Zero or a negative setting falls back to the default; cast to unsigned, -1 would become an
    // enormous limit.
    if (maxBytes <= 0) maxBytes = kDefaultMaxFileBytes;
    file_.emplace(app_.eventsFile, static_cast<std::uintmax_t>(maxBytes));
    engine.log().Info("Analytics events go to " + app_.eventsFile.string());
  }
  // Set even when there is no file, which lets LogEvent tell a missing data directory from a
  // service not yet set up.
  appReady_ = true;
  return app_;
}

void DesktopAnalytics::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
  engine::Engine& engine = engine::Current();
  if (!file_) {
    // Said once: every later event would say the same.
    if (!reportedNoFile_)
      engine.log().Error(appReady_ ? "Analytics: no data directory, events are not written"
                                   : "Analytics: the service is not set up yet, events are not written");
    reportedNoFile_ = true;
    return;
  }
  file_->Append(
      FormatEventLine(std::chrono::system_clock::now(), engine.clock().realtimeSinceStartup(), name, parameters),
      engine.log());
}

}  // namespace platform
