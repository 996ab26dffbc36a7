/*
 * Drives the free-charge part of the shop panel: the counts used today, the play marks and a
 * countdown to the next day for kinds that are used up. Opening hides the banner, resets the
 * charges if the day has changed and draws the labels; closing asks for the banner again and stops
 * the countdown. One coroutine serves all three kinds. A nonzero adsCountdown means it is running,
 * so clearing that field must go together with stopping the coroutine.
 */
#include "store/IapPanel.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/scene/inspector.h"
#include "engine/ui/label.h"
#include "foundation/GameCenter.h"
#include "foundation/GameProperty.h"
#include "foundation/Util.h"
#include "store/AdmobManager.h"
#include "store/AdsConstants.h"

namespace {

struct Kind {
  engine::Label* time;
  engine::Label* count;
  engine::GameObject* mark;
  int used;
  int limit;
};

// 3725 seconds left gives "01:02:05" on the first line: 3725 / 3600 is 1, 3725 / 60 % 60 is 2 and
// 3725 % 60 is 5.
std::string Countdown(Vantrel::Util::TimeSpan left) {
  const long long total = left.count();
  char text[64];
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld\nremain", total / 3600, total / 60 % 60, total % 60);
  return text;
}

void Paint(engine::Label* label, engine::Color color) {
  if (label) label->color = color;
}

}  // namespace

void IapPanel::OnEnable() {
  BackButtonSupportBehaviour::OnEnable();
  if (AdmobManager* ads = AdmobManager::Instance()) ads->HideBottomBanner();
  const int now = GameCenter::Instance()->RealtimeServerTimestamp();
  // A day that ended while the shop was closed is caught here, since no countdown was running to
  // notice it.
  if (Vantrel::Util::DifferanceDays(now, GameProperty::Instance()->GetAdsTimestamp()) >= 1) ResetAdsLogic();
  RefreshAdsLabels();
}

void IapPanel::OnDisable() {
  BackButtonSupportBehaviour::OnDisable();
  if (AdmobManager* ads = AdmobManager::Instance()) ads->ShowBottomBanner();
  StopAllCoroutines();
  // Without this the next opening would take the countdown for running and not start it.
  adsCountdown = 0;
}

void IapPanel::ResetAdsLogic() {
  engine::Current().log().Info("ResetAdsLogic: a new day of free charges");
  for (engine::Label* label : {adsCoinTimeLabel, adsVipTimeLabel, adsVVipTimeLabel})
    if (label) label->text = "FREE";
  for (engine::Label* label :
       {adsCoinTimeLabel, adsVipTimeLabel, adsVVipTimeLabel, adsCoinCountLabel, adsVipCountLabel, adsVVipCountLabel})
    Paint(label, engine::Color::White());
  for (engine::GameObject* mark : {adsCoinPlayGO, adsVipPlayGO, adsVVipPlayGO})
    if (mark) mark->SetActive(true);
  // The counts are reset before the labels are redrawn, because RefreshAdsLabels reads them; with
  // stale counts it would also start the countdown again.
  GameProperty::Instance()->ResetAdsProperty();
  StopAllCoroutines();
  adsCountdown = 0;
  RefreshAdsLabels();
}

void IapPanel::RefreshAdsLabels() {
  GameProperty* property = GameProperty::Instance();
  const int coin = property->GetAdsCoinCount(), vip = property->GetAdsVipCount(), vvip = property->GetAdsVVipCount();
  if (adsCoinCountLabel) adsCoinCountLabel->text = std::to_string(coin) + "/5";
  if (adsVipCountLabel) adsVipCountLabel->text = std::to_string(vip) + "/3";
  if (adsVVipCountLabel) adsVVipCountLabel->text = std::to_string(vvip) + "/1";
  // Called again while a countdown runs, this starts no second one: the running task reads the
  // counts on each pass and picks up a newly used-up kind.
  const bool anyUsedUp = coin >= AdsConstants::MaxCoinTryCount || vip >= AdsConstants::MaxVipTryCount ||
                         vvip >= AdsConstants::MaxVVipTryCount;
  // Closed, the shop runs no task: the countdown starts when it is opened.
  if (anyUsedUp && adsCountdown == 0 && isActiveAndEnabled()) adsCountdown = StartCoroutine(co_adsTime());
}

engine::Routine IapPanel::co_adsTime() {
  while (true) {
    // The time is read again on each pass instead of being counted down, so late wake-ups do not
    // add up.
    const int now = GameCenter::Instance()->RealtimeServerTimestamp();
    const Vantrel::Util::TimeSpan left = Vantrel::Util::DifferanceHoursToNextDay(now);
    // A wake-up a little late can step over the last second of the day: a new date resets too.
    const bool newDay = Vantrel::Util::DifferanceDays(now, GameProperty::Instance()->GetAdsTimestamp()) >= 1;
    if (left.count() <= 1 || newDay) {
      ResetAdsLogic();  // stops this task
      co_return;
    }
    const std::string text = Countdown(left);
    GameProperty* property = GameProperty::Instance();
    const Kind kinds[] = {
        {adsCoinTimeLabel, adsCoinCountLabel, adsCoinPlayGO, property->GetAdsCoinCount(),
         AdsConstants::MaxCoinTryCount},
        {adsVipTimeLabel, adsVipCountLabel, adsVipPlayGO, property->GetAdsVipCount(), AdsConstants::MaxVipTryCount},
        {adsVVipTimeLabel, adsVVipCountLabel, adsVVipPlayGO, property->GetAdsVVipCount(),
         AdsConstants::MaxVVipTryCount},
    };
    for (const Kind& kind : kinds) {
      // Kinds with charges left keep their look. The text, colours and hidden mark set below are
      // put back by ResetAdsLogic, not by RefreshAdsLabels.
      if (kind.used < kind.limit) continue;
      if (kind.time) kind.time->text = text;
      Paint(kind.time, kUsedUp);
      Paint(kind.count, kUsedUp);
      if (kind.mark) kind.mark->SetActive(false);
    }
    co_await engine::WaitForSeconds(1.0f);
  }
}

void IapPanel::RemapReferences(const engine::CloneMap& map) {
  // The list holds the addresses of the members, so Remap is given the fields themselves and not
  // copies of the pointers.
  for (engine::Label** label : {&adsCoinTimeLabel, &adsVipTimeLabel, &adsVVipTimeLabel, &adsCoinCountLabel,
                                &adsVipCountLabel, &adsVVipCountLabel})
    map.Remap(*label);
  map.Remap(adsCoinPlayGO);
  map.Remap(adsVipPlayGO);
  map.Remap(adsVVipPlayGO);
}

void IapPanel::InspectorFields(nlohmann::json& out) const {
  Component::InspectorFields(out);
  out["adsCoinTimeLabel"] = engine::RefPath(adsCoinTimeLabel);
  out["adsVipTimeLabel"] = engine::RefPath(adsVipTimeLabel);
  out["adsVVipTimeLabel"] = engine::RefPath(adsVVipTimeLabel);
  out["adsCoinCountLabel"] = engine::RefPath(adsCoinCountLabel);
  out["adsVipCountLabel"] = engine::RefPath(adsVipCountLabel);
  out["adsVVipCountLabel"] = engine::RefPath(adsVVipCountLabel);
  out["adsCoinPlayGO"] = engine::RefPath(adsCoinPlayGO);
  out["adsVipPlayGO"] = engine::RefPath(adsVipPlayGO);
  out["adsVVipPlayGO"] = engine::RefPath(adsVVipPlayGO);
  out["adsCountdown"] = adsCountdown != 0;
}
