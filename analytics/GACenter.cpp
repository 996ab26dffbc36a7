#include "analytics/GACenter.h"

#include <array>

#include "engine/engine.h"
#include "foundation/GameProperty.h"
#include "platform/analytics/desktop_analytics.h"

namespace Vantrel {

namespace {

// In the order of the enumeration's values.
constexpr std::array<std::string_view, 16> kCategoryNames = {
    "UI",       "ADS", "GAME", "IAP",     "SESSION", "SYSTEM", "RATE",   "TEAM",
    "PROLOGUE", "GPG", "SKIN", "STUDENT", "BATTLE",  "LOGIN",  "REVIEW", "PROMOTION",
};

}  // namespace

std::string_view GACenter::CategoryName(CATEGORY category) {
  const auto index = static_cast<std::size_t>(category);
  return index < kCategoryNames.size() ? kCategoryNames[index] : "UNKNOWN";
}

std::string GACenter::EventName(CATEGORY category, std::string_view action) {
  std::string name(CategoryName(category));
  name += '_';
  name += action;
  return name;
}

void GACenter::Initialize() { Singleton::Initialize(); }

// --- events ---

void GACenter::LogEvent(CATEGORY category, const std::string& action) { Send(EventName(category, action), {}); }

void GACenter::LogEventWithString(CATEGORY category, const std::string& action, const std::string& param,
                                  const std::string& value) {
  Send(EventName(category, action), {Parameter::Text(param, value)});
}

void GACenter::LogEventWithValue(CATEGORY category, const std::string& action, const std::string& param, int value) {
  Send(EventName(category, action), {Parameter::Int(param, value)});
}

void GACenter::LogEventWithFloat(CATEGORY category, const std::string& action, const std::string& param, float value) {
  Send(EventName(category, action), {Parameter::Double(param, static_cast<double>(value))});
}

void GACenter::LogEventWithParams(CATEGORY category, const std::string& action, const std::vector<Parameter>& parames) {
  Send(EventName(category, action), parames);
}

void GACenter::LogEmbededEvent(const std::string& name) { Send(name, {}); }

void GACenter::LogUnlockAchivementEvent(const std::string& achivementID) {
  Send("unlock_achievement",
       {Parameter::Text(std::string(platform::AnalyticsService::kAchievementIdParameter), achivementID)});
}

void GACenter::Send(const std::string& name, const std::vector<Parameter>& parameters) {
  // Not queued: an event before the service is usable is simply lost.
  if (!passDependency) return;
  service().LogEvent(name, parameters);
}

// --- readiness and the start of the run ---

void GACenter::CheckDependency() {
  if (passDependency) return;
  // The answer comes on a service thread; only the dispatcher is touched there, and the
  // flags and stored properties are handled on the main thread's next frame.
  engine::Dispatcher& dispatcher = engine::Current().dispatcher();
  service().CheckAndFixDependenciesAsync([&dispatcher](platform::CheckStatus status) {
    dispatcher.Post([status] { GACenter::Instance()->OnDependencyChecked(status); });
  });
}

void GACenter::OnDependencyChecked(platform::CheckStatus status) {
  // Usable lasts for the rest of the run; the answer of a second check changes nothing, so
  // the run is reported and counted once.
  if (passDependency) return;
  engine::Log& log = engine::Current().log();
  if (status != platform::CheckStatus::Usable) {
    passDependency = false;
    log.Error("Analytics is not available: " + std::string(platform::CheckStatusName(status)));
    return;
  }
  service().DefaultApp();
  passDependency = true;
  SendStartSessionLog();
  log.Info("Analytics is ready");
  // Counted after the start event, so the first run reports SESSION_FIRST_START.
  GameProperty::Instance()->AddSessionCount();
}

void GACenter::SendStartSessionLog() {
  if (!passDependency || bSendStartSessionLog) return;
  GameProperty* property = GameProperty::Instance();
  const int sessionCount = property->GetSessionCount();
  if (sessionCount == 0) {
    LogEvent(CATEGORY::SESSION, "FIRST_START");
  } else {
    LogEventWithParams(CATEGORY::SESSION, "START",
                       {
                           Parameter::Int("coin", property->GetCoin()),
                           Parameter::Int("session", sessionCount),
                           Parameter::Int("race_win", property->GetRaceWinCount()),
                           Parameter::Int("spin_count", property->GetSpinCount()),
                       });
  }
  bSendStartSessionLog = true;
}

// --- the service ---

void GACenter::SetService(std::shared_ptr<platform::AnalyticsService> service) { service_ = std::move(service); }

platform::AnalyticsService& GACenter::service() {
  if (!service_) service_ = std::make_shared<platform::DesktopAnalytics>();
  return *service_;
}

}  // namespace Vantrel
