#pragma once
// The game's one link to the advertising service. It keeps two rewarded ads loading, one per
// ad unit ("slots"), shows a ready one when the shop asks for a free charge, and when the
// service reports the reward earned credits it (100 coins, 2 VIP or 2 VVIP coupons), counts
// the day's free charge and refreshes the shop. It also keeps the bottom banner, which stays
// away while the shop is open and for good once remove-ads is owned.
//
// The service may raise its events on another thread: the handlers only hand their work to
// the main thread through the engine's dispatcher, where every slot change, credit, counter,
// toast and analytics event happens.
// A scene component; the first one is Instance() and survives scene loads, a later one
// removes itself. Settings: "ads.bannerUnitId", "ads.rewardedUnitId1", "ads.rewardedUnitId2",
// "ads.testDeviceId".

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/component.h"
#include "platform/ads/ads_service.h"

class AdmobManager : public engine::Component {
  ENGINE_COMPONENT(AdmobManager)
 public:
  // What a rewarded ad is watched for.
  enum class REWARD_TYPE { NONE = 0, CHARGE_VIP = 1, CHARGE_VVIP = 2, CHARGE_COIN = 3 };
  static std::string_view RewardTypeName(REWARD_TYPE type);  // "CHARGE_COIN"

  static AdmobManager* Instance() { return instance_.get(); }

  std::shared_ptr<platform::BannerView> bottmoBannerView;   // once created
  REWARD_TYPE rewardType = REWARD_TYPE::NONE;               // of the latest Show
  std::shared_ptr<platform::RewardedAd> rewardedAd;         // first slot, first ad unit
  std::shared_ptr<platform::RewardedAd> secondaryRewardAd;  // second slot, second ad unit
  std::map<REWARD_TYPE, std::function<void()>> actionDic;   // run once after the next reward

  // The service a new ad controller uses: this one when installed (tests install a
  // FakeAdsService), else a desktop service of the controller's own, ended with it.
  static void SetAdsService(std::shared_ptr<platform::AdsService> service);

  // Shows a loaded rewarded ad for `type`; false, with "Ad not ready yet...", when none is.
  bool Show(REWARD_TYPE type, std::function<void()> theAction = {});
  void ShowBottomBanner();  // unless remove-ads is owned
  void HideBottomBanner();
  void InitBottomBanner();  // creates and loads the banner once, hidden
  std::shared_ptr<platform::RewardedAd> CreateAndLoadRewardedAd(bool bFirst);
  void InitRewardAds();  // both slots afresh

  // --- the service's events, on the main thread ---
  void HandleRewardedAdLoaded(platform::RewardedAd* sender);  // nothing to do
  void HandleRewardedAdFailedToLoad(platform::RewardedAd* sender);
  void HandleRewardedAdClosed(platform::RewardedAd* sender);
  void HandleUserEarnedReward(platform::RewardedAd* sender, platform::AdReward reward);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void InspectorFields(nlohmann::json& out) const override;

 private:
  static bool RemoveAdsOwned();
  static void Toast(const std::string& text);
  platform::AdsService& service();
  // The ad covers the game while it shows: its outcome is told once it is closed, over the
  // shop, rather than under the ad.
  void TellTheOutcome();

  bool adShowing_ = false;   // a rewarded ad was shown and has not been closed yet
  std::string rewardToast_;  // what that ad earned, told when it closes; empty: nothing yet

  std::shared_ptr<platform::AdsService> service_;
  static inline engine::Weak<AdmobManager> instance_;
  static inline std::shared_ptr<platform::AdsService> installed_;
};
