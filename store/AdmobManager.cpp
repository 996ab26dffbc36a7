/*
 * Runs the rewarded ads and the bottom banner on top of an ads service. Two rewarded slots are
 * kept, so Show can fall back on the second when the first is not loaded. The callbacks of an ad
 * are posted to the main thread, where the handlers pay the reward, tell the player the outcome
 * and refill the slot. What an ad pays follows rewardType, which Show sets beforehand, and
 * actionDic holds one follow-up action per reward type.
 */
#include "store/AdmobManager.h"

#include <nlohmann/json.hpp>

#include "analytics/GACenter.h"
#include "engine/engine.h"
#include "foundation/GameProperty.h"
#include "platform/ads/desktop_ads_service.h"
#include "store/BannerRoom.h"
#include "store/IapPanel.h"
#include "store/VantrelPurchaser.h"
#include "ui/InformPanel.h"
#include "ui/InformText.h"
#include "ui/UIController.h"

namespace {

using Category = Vantrel::GACenter::CATEGORY;

Vantrel::GACenter& Analytics() { return *Vantrel::GACenter::Instance(); }

std::string Setting(const char* key, const char* fallback) {
  return engine::Current().settings().Get<std::string>(key, fallback);
}

// The state of a slot as the inspector shows it.
const char* SlotState(const std::shared_ptr<platform::RewardedAd>& ad) {
  if (!ad) return "empty";
  return ad->IsLoaded() ? "loaded" : "loading";
}

}  // namespace

std::string_view AdmobManager::RewardTypeName(REWARD_TYPE type) {
  switch (type) {
    case REWARD_TYPE::CHARGE_VIP:
      return "CHARGE_VIP";
    case REWARD_TYPE::CHARGE_VVIP:
      return "CHARGE_VVIP";
    case REWARD_TYPE::CHARGE_COIN:
      return "CHARGE_COIN";
    case REWARD_TYPE::NONE:
      break;
  }
  return "NONE";
}

void AdmobManager::SetAdsService(std::shared_ptr<platform::AdsService> service) { installed_ = std::move(service); }

// The choice is made on first use and then kept, so a service installed later does not replace one
// this manager already uses.
platform::AdsService& AdmobManager::service() {
  if (!service_) service_ = installed_ ? installed_ : std::make_shared<platform::DesktopAdsService>();
  return *service_;
}

void AdmobManager::Awake() {
  // A second manager destroys its own object and leaves the first one registered.
  if (instance_) {
    engine::Destroy(&gameObject());
    return;
  }
  instance_ = engine::Weak<AdmobManager>(this);
  engine::DontDestroyOnLoad(&gameObject());
}

void AdmobManager::Start() {
  // A duplicate turned away in Awake must not start the service or load ads of its own.
  if (instance_.get() != this) return;
  actionDic.clear();
  service().Initialize();
  service().SetTestDeviceIds({Setting("ads.testDeviceId", "")});
  rewardedAd = CreateAndLoadRewardedAd(true);
  secondaryRewardAd = CreateAndLoadRewardedAd(false);
  InitBottomBanner();
  // InitBottomBanner leaves the banner hidden, so this call is what shows it and reserves its
  // room.
  ShowBottomBanner();
}

void AdmobManager::OnDestroy() {
  // The end of a duplicate must leave the running manager's registration alone.
  if (instance_.get() != this) return;
  instance_ = {};
  if (bottmoBannerView) bottmoBannerView->Hide();
  // The ads go before their service, whose thread raises what is left while the game can
  // still receive it.
  rewardedAd.reset();
  secondaryRewardAd.reset();
  bottmoBannerView.reset();
  service_.reset();
}

std::shared_ptr<platform::RewardedAd> AdmobManager::CreateAndLoadRewardedAd(bool bFirst) {
  const std::string unit = bFirst ? Setting("ads.rewardedUnitId1", "") : Setting("ads.rewardedUnitId2", "");
  std::shared_ptr<platform::RewardedAd> ad = service().CreateRewardedAd(unit);
  engine::Dispatcher* dispatcher = &engine::Current().dispatcher();
  const engine::Weak<AdmobManager> self(this);
  // Each handler hands its work to the main thread; the ad it concerns goes along, so a slot
  // refilled meanwhile is not mistaken for it.
  auto onMain = [dispatcher, self](std::function<void(AdmobManager&)> work) {
    // The manager may be gone by the time the posted work runs, so it is looked up again then and
    // the work is dropped if it is.
    dispatcher->Post([self, work = std::move(work)] {
      if (AdmobManager* manager = self.get()) work(*manager);
    });
  };
  // A shared pointer captured in the ad's own handlers would form a cycle and keep the ad alive;
  // the weak one lets a refilled slot free it.
  std::weak_ptr<platform::RewardedAd> weakAd = ad;
  ad->onAdLoaded = [onMain, weakAd](platform::RewardedAd*) {
    onMain([weakAd](AdmobManager& m) { m.HandleRewardedAdLoaded(weakAd.lock().get()); });
  };
  ad->onAdFailedToLoad = [onMain, weakAd](platform::RewardedAd*, const std::string&) {
    onMain([weakAd](AdmobManager& m) {
      if (auto ad = weakAd.lock()) m.HandleRewardedAdFailedToLoad(ad.get());
    });
  };
  ad->onAdClosed = [onMain, weakAd](platform::RewardedAd*) {
    onMain([weakAd](AdmobManager& m) {
      // A freed ad would arrive as null and still make the handler refill a slot, so the call is
      // skipped.
      if (auto ad = weakAd.lock()) m.HandleRewardedAdClosed(ad.get());
    });
  };
  ad->onUserEarnedReward = [onMain, weakAd](platform::RewardedAd*, platform::AdReward reward) {
    // The reward is paid even if the ad object is already gone, as the handler makes no use of the
    // sender.
    onMain([weakAd, reward](AdmobManager& m) { m.HandleUserEarnedReward(weakAd.lock().get(), reward); });
  };
  // Loading starts after the handlers are set, so that no early result goes unheard.
  ad->LoadAd();
  return ad;
}

void AdmobManager::InitRewardAds() {
  rewardedAd = CreateAndLoadRewardedAd(true);
  secondaryRewardAd = CreateAndLoadRewardedAd(false);
}

// Shows whichever slot is loaded, the first one preferred, and returns whether an ad was shown.
// The action is stored before that is known: when no ad is ready it stays in actionDic, and it
// runs after a later reward of the same type unless a new action replaces it.
bool AdmobManager::Show(REWARD_TYPE type, std::function<void()> theAction) {
  if (theAction) actionDic[type] = std::move(theAction);
  rewardType = type;
  platform::RewardedAd* ready = nullptr;
  if (rewardedAd && rewardedAd->IsLoaded())
    ready = rewardedAd.get();
  else if (secondaryRewardAd && secondaryRewardAd->IsLoaded())
    ready = secondaryRewardAd.get();

  if (!ready) {
    Analytics().LogEvent(Category::ADS, "ReqReward");
    Toast("Ad not ready yet...");
    // At most one reload a call; a slot still loading is left alone.
    if (!rewardedAd)
      rewardedAd = CreateAndLoadRewardedAd(true);
    else if (!secondaryRewardAd)
      secondaryRewardAd = CreateAndLoadRewardedAd(false);
    return false;
  }
  Analytics().LogEvent(Category::ADS, "ShowReward");
  if (UIController* hub = UIController::Instance())
    if (hub->informPanel) hub->informPanel->Show("Preparing ad...", 0.5f);
  // Both are set before the ad opens, so the outcome told at its close belongs to this ad and not
  // to an earlier one.
  adShowing_ = true;
  rewardToast_.clear();
  ready->Show();
  return true;
}

// An empty rewardToast_ means that no reward was handled before the close. Clearing the flag
// limits the message to one per shown ad.
void AdmobManager::TellTheOutcome() {
  if (!adShowing_) return;
  adShowing_ = false;
  Toast(rewardToast_.empty() ? "The ad was closed early: no reward this time." : rewardToast_);
  rewardToast_.clear();
}

void AdmobManager::HandleRewardedAdLoaded(platform::RewardedAd*) {}

void AdmobManager::HandleRewardedAdFailedToLoad(platform::RewardedAd* sender) {
  // Emptied, not reloaded: the next Show that finds no ad ready reloads it.
  if (rewardedAd.get() == sender)
    rewardedAd.reset();
  else if (secondaryRewardAd.get() == sender)
    secondaryRewardAd.reset();
}

// A rewarded ad can be shown only once, so the closed one is replaced by a fresh one that loads
// for the next Show.
void AdmobManager::HandleRewardedAdClosed(platform::RewardedAd* sender) {
  TellTheOutcome();
  if (rewardedAd.get() == sender)
    rewardedAd = CreateAndLoadRewardedAd(true);
  else
    secondaryRewardAd = CreateAndLoadRewardedAd(false);
}

void AdmobManager::HandleUserEarnedReward(platform::RewardedAd*, platform::AdReward) {
  // The service's amount and type are its own; the reward follows the purpose of the Show.
  GameProperty* property = GameProperty::Instance();
  // Shown now, and again once the ad has closed, where the player can see it.
  const auto Told = [this](const std::string& text) {
    Toast(text);
    if (adShowing_) rewardToast_ = text;
  };
  switch (rewardType) {
    case REWARD_TYPE::CHARGE_VIP:
      property->AddVipCoupon(2, true);
      Told("You received 2 vip coupons.");
      property->SetAdsVipCount(property->GetAdsVipCount() + 1);
      break;
    case REWARD_TYPE::CHARGE_VVIP:
      property->AddVVipCoupon(2, true);
      Told("You received 2 VVIP coupons");
      property->SetAdsVVipCount(property->GetAdsVVipCount() + 1);
      break;
    case REWARD_TYPE::CHARGE_COIN:
      property->AddCoin(100, true);
      Told("You received 100 coins.");
      property->SetAdsCoinCount(property->GetAdsCoinCount() + 1);
      break;
    case REWARD_TYPE::NONE:
      break;
  }
  // Comes after the switch, so the panel refreshes with the ad counts already raised.
  if (rewardType != REWARD_TYPE::NONE)
    if (UIController* hub = UIController::Instance())
      if (hub->iapPanel) hub->iapPanel->RefreshAdsLabels();
  if (auto action = actionDic.find(rewardType); action != actionDic.end()) {
    // Moved out and erased before it runs, so it fires once, and it may call Show and store a new
    // action for the same type without losing it.
    auto callback = std::move(action->second);
    actionDic.erase(action);
    if (callback) callback();
  }
  Analytics().LogEventWithString(Category::ADS, "rewarded", "rewardType", std::string(RewardTypeName(rewardType)));
}

void AdmobManager::InitBottomBanner() {
  // An existing banner is kept: a repeated call neither creates a second one nor hides the one on
  // screen.
  if (RemoveAdsOwned() || bottmoBannerView) return;
  bottmoBannerView = service().CreateBanner(Setting("ads.bannerUnitId", ""), platform::AdPosition::Bottom);
  if (!bottmoBannerView) return;
  bottmoBannerView->LoadAd();
  bottmoBannerView->Hide();
}

void AdmobManager::ShowBottomBanner() {
  if (RemoveAdsOwned() || !bottmoBannerView) return;
  bottmoBannerView->SetPosition(platform::AdPosition::Bottom);
  bottmoBannerView->Show();
  BannerRoom::Reserve(engine::Current().scene(), platform::BannerView::kDesignHeight);
}

void AdmobManager::HideBottomBanner() {
  if (!bottmoBannerView) return;
  bottmoBannerView->Hide();
  // A height of 0 gives back the room that ShowBottomBanner reserved.
  BannerRoom::Reserve(engine::Current().scene(), 0);
}

// Without a purchaser the answer is false and the banner appears. Only the banner methods ask this
// here; the rewarded ads are offered either way.
bool AdmobManager::RemoveAdsOwned() {
  VantrelPurchaser* purchaser = VantrelPurchaser::Instance();
  return purchaser && purchaser->IsPurchased(IapInfo::CATEGORY::REMOVE_ADS);
}

// The text is dropped when there is no UI hub or it has no text panel, so callers need not check.
void AdmobManager::Toast(const std::string& text) {
  if (UIController* hub = UIController::Instance())
    if (hub->informText) hub->informText->ShowText(text);
}

void AdmobManager::InspectorFields(nlohmann::json& out) const {
  Component::InspectorFields(out);
  out["rewardType"] = RewardTypeName(rewardType);
  out["rewardedAd"] = SlotState(rewardedAd);
  out["secondaryRewardAd"] = SlotState(secondaryRewardAd);
  out["bannerShown"] = bottmoBannerView && bottmoBannerView->IsShown();
}
