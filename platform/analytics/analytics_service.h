#pragma once
// The analytics service the game reports its events to. One interface, two implementations:
// DesktopAnalytics, which writes every event to a file in the data directory, and
// FakeAnalytics, which tests script and read.
//
//   CheckAndFixDependenciesAsync   asks the service to check and repair what it needs; the
//                                  answer comes later, on a thread of the service
//   DefaultApp                     the service's application object (setting it up)
//   LogEvent                       one event by name, with its parameters in order
//
// Everything but the check's answer runs on the main thread.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

// Answer of the prerequisite check; the first value means usable.
enum class CheckStatus {
  Usable = 0,
  StorageUnavailable,  // the data directory or the events file cannot be written
  Failed,              // the check itself broke down
};
std::string_view CheckStatusName(CheckStatus status);

// One named event parameter: a 64-bit integer, a double or a text.
struct AnalyticsParameter {
  std::string name;
  std::variant<std::int64_t, double, std::string> value;

  static AnalyticsParameter Int(std::string name, std::int64_t value) { return {std::move(name), value}; }
  static AnalyticsParameter Double(std::string name, double value) { return {std::move(name), value}; }
  static AnalyticsParameter Text(std::string name, std::string value) { return {std::move(name), std::move(value)}; }

  // "int", "double" or "string": how the events file names the kind.
  std::string_view KindName() const;
  friend bool operator==(const AnalyticsParameter&, const AnalyticsParameter&) = default;
};

// The service's application object: who it reports for and where its events go.
struct AnalyticsApp {
  std::string name;
  std::filesystem::path eventsFile;  // empty when events are not written to a file
};

class AnalyticsService {
 public:
  using CheckDone = std::function<void(CheckStatus)>;

  // Name of the standard parameter that carries an achievement id.
  static constexpr std::string_view kAchievementIdParameter = "achievement_id";

  virtual ~AnalyticsService() = default;

  // Starts the check and returns at once; `done` is called once, on another thread.
  virtual void CheckAndFixDependenciesAsync(CheckDone done) = 0;
  virtual const AnalyticsApp& DefaultApp() = 0;
  virtual void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters = {}) = 0;
};

}  // namespace platform
