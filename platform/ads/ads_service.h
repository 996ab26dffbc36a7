#pragma once
// The advertising service: rewarded video ads, one per ad unit, and a banner.
//
//   auto ad = service.CreateRewardedAd(unitId);
//   ad->onAdFailedToLoad = ...; ad->onAdClosed = ...; ad->onUserEarnedReward = ...;
//   ad->LoadAd();              // later: onAdLoaded or onAdFailedToLoad
//   if (ad->IsLoaded()) ad->Show();   // later: onUserEarnedReward (watched to the end), onAdClosed
//
// The events may come on a thread of the service, never the main thread's frame: a handler
// hands its work to the main thread itself. Set the handlers before LoadAd. An ad is shown at
// most once; load a new one for the next showing.
// Implementations: DesktopAdsService (a video panel and a banner in the game window) and
// FakeAdsService (tests).

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct AdReward {
  std::string type;  // as the ad unit names it, "coins"
  double amount = 0;
};

class RewardedAd {
 public:
  virtual ~RewardedAd() = default;
  std::function<void(RewardedAd* sender)> onAdLoaded;
  std::function<void(RewardedAd* sender, const std::string& error)> onAdFailedToLoad;
  std::function<void(RewardedAd* sender)> onAdClosed;
  std::function<void(RewardedAd* sender, AdReward reward)> onUserEarnedReward;

  virtual void LoadAd() = 0;
  virtual bool IsLoaded() const = 0;  // loaded and not yet shown
  virtual void Show() = 0;            // does nothing unless loaded
  virtual std::string unitId() const = 0;
};

enum class AdPosition { Bottom, Top };

class BannerView {
 public:
  virtual ~BannerView() = default;
  virtual void LoadAd() = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual void SetPosition(AdPosition position) = 0;
  virtual bool IsShown() const = 0;
};

class AdsService {
 public:
  virtual ~AdsService() = default;
  virtual void Initialize() = 0;  // completes by itself; nothing waits for it
  virtual void SetTestDeviceIds(std::vector<std::string> ids) = 0;
  virtual std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& unitId) = 0;
  // A banner of the adaptive size for the full screen width in portrait.
  virtual std::shared_ptr<BannerView> CreateBanner(const std::string& unitId, AdPosition position) = 0;
};

}  // namespace platform
