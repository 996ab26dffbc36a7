#pragma once
// The one place through which the game reports events to the analytics service.
//
//   Vantrel::GACenter::Instance()->LogEvent(Vantrel::GACenter::CATEGORY::GAME, "spin_normal");
//       sends "GAME_spin_normal"
//
// An event name is the category's member name, "_", then the action exactly as given (case
// kept): ADS with "ShowReward" is "ADS_ShowReward". Nothing is sent, and nothing is kept for
// later, until the service has answered its prerequisite check with Usable (CheckDependency,
// which the login panel calls at start). At that moment the start of the run is reported once
// (SESSION_FIRST_START on the first counted run, else SESSION_START with the player's totals)
// and the run is counted.
//
// Main thread only. The check answers on a service thread; that answer is handed to the main
// thread through the engine's dispatcher before it touches the flags or the stored properties.
//
// The service is the desktop one (events file in the data directory) unless another was
// installed with SetService: the app may choose, tests install a FakeAnalytics.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/Singleton.h"
#include "platform/analytics/analytics_service.h"

namespace Vantrel {

class GACenter : public Singleton<GACenter> {
 public:
  // First part of every event name; the values are fixed.
  enum class CATEGORY {
    UI = 0,
    ADS = 1,
    GAME = 2,
    IAP = 3,
    SESSION = 4,
    SYSTEM = 5,
    RATE = 6,
    TEAM = 7,
    PROLOGUE = 8,
    GPG = 9,
    SKIN = 10,
    STUDENT = 11,
    BATTLE = 12,
    LOGIN = 13,
    REVIEW = 14,
    PROMOTION = 15,
  };
  using Parameter = platform::AnalyticsParameter;

  // "GAME" for CATEGORY::GAME.
  static std::string_view CategoryName(CATEGORY category);
  // Category name, "_", action unchanged.
  static std::string EventName(CATEGORY category, std::string_view action);

  bool passDependency = false;        // the service answered Usable; until then events are dropped
  bool bSendStartSessionLog = false;  // the start of this run has been reported

  void Initialize() override;  // nothing beyond the base

  // --- events (each does nothing while passDependency is false) ---
  void LogEvent(CATEGORY category, const std::string& action);
  void LogEventWithString(CATEGORY category, const std::string& action, const std::string& param,
                          const std::string& value);
  void LogEventWithValue(CATEGORY category, const std::string& action, const std::string& param, int value);
  void LogEventWithFloat(CATEGORY category, const std::string& action, const std::string& param, float value);
  void LogEventWithParams(CATEGORY category, const std::string& action, const std::vector<Parameter>& parames);
  void LogEmbededEvent(const std::string& name);  // the name as given, no category
  void LogUnlockAchivementEvent(const std::string& achivementID);

  // Asks the service to check its prerequisites; once it answers Usable, events flow, the
  // start of the run is reported and the run is counted. Does nothing once usable.
  void CheckDependency();
  // The start-of-run event, once per run, once the service is usable.
  void SendStartSessionLog();

  // --- the service ---
  // Replaces the service (null: back to the desktop one, made on next use). Installing does
  // not change the flags: a test resets them itself.
  void SetService(std::shared_ptr<platform::AnalyticsService> service);
  platform::AnalyticsService& service();

 private:
  void OnDependencyChecked(platform::CheckStatus status);
  void Send(const std::string& name, const std::vector<Parameter>& parameters);

  std::shared_ptr<platform::AnalyticsService> service_;
};

}  // namespace Vantrel
