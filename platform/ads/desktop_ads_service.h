#pragma once
// The advertising service on a desktop, with house ads of the maker's own games.
//   - A rewarded ad loads in "ads.loadSeconds" (default 1) of real time and fails for a share
//     "ads.loadFailShare" (0..1, default 0.1) of loads, drawn from the game's seeded random
//     source. Shown, it plays as a VideoAdPanel for "ads.countdownSeconds" (default 5).
//   - The banner is a BannerStrip at the bottom of the window; it loads at once.
//   - Every event is raised on the service's own thread (AdEventThread), which ends with the
//     service (raising what is left first); the delays run on
//     the engine's unscaled clock (AdTimer), so headless runs play them on the stepped clock.

#include <memory>

#include "platform/ads/ads_service.h"

namespace platform {

class AdEventThread;

class DesktopAdsService : public AdsService {
 public:
  DesktopAdsService();
  ~DesktopAdsService() override;

  void Initialize() override;
  void SetTestDeviceIds(std::vector<std::string> ids) override;
  std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& unitId) override;
  std::shared_ptr<BannerView> CreateBanner(const std::string& unitId, AdPosition position) override;

 private:
  std::shared_ptr<AdEventThread> events_;
  std::shared_ptr<int> adsShown_ = std::make_shared<int>(0);  // alternates the two house ads
};

}  // namespace platform
