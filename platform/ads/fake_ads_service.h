#pragma once
// An advertising service for tests: the test finishes or fails each load, earns rewards and
// closes shown ads by hand. Events are raised on a thread of their own (joined before the
// call returns), as a phone's service may raise them, so the game's hand-over to the main
// thread is what the test exercises.
//
//   auto ads = std::make_shared<FakeAdsService>();
//   ...the game creates and loads its ads...
//   ads->ad(0)->FinishLoading();        // onAdLoaded
//   ...the game shows it...
//   ads->ad(0)->EarnReward(); ads->ad(0)->Close();

#include <memory>
#include <string>
#include <vector>

#include "platform/ads/ads_service.h"

namespace platform {

class FakeRewardedAd : public RewardedAd {
 public:
  explicit FakeRewardedAd(std::string unitId) : unitId_(std::move(unitId)) {}
  int loads = 0;  // LoadAd calls
  int shows = 0;  // Show calls on a loaded ad
  bool loading = false, loaded = false;

  void LoadAd() override;
  bool IsLoaded() const override { return loaded; }
  void Show() override;
  std::string unitId() const override { return unitId_; }

  void FinishLoading();
  void FailLoading();
  void EarnReward(double amount = 10);
  void Close();

 private:
  std::string unitId_;
};

class FakeBanner : public BannerView {
 public:
  bool loaded = false, shown = false;
  AdPosition position = AdPosition::Bottom;
  void LoadAd() override { loaded = true; }
  void Show() override { shown = true; }
  void Hide() override { shown = false; }
  void SetPosition(AdPosition p) override { position = p; }
  bool IsShown() const override { return shown; }
};

class FakeAdsService : public AdsService {
 public:
  bool initialized = false;
  std::vector<std::string> testDeviceIds;
  std::vector<std::shared_ptr<FakeRewardedAd>> ads;  // every ad created, in order
  std::vector<std::shared_ptr<FakeBanner>> banners;

  void Initialize() override { initialized = true; }
  void SetTestDeviceIds(std::vector<std::string> ids) override { testDeviceIds = std::move(ids); }
  std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& unitId) override;
  std::shared_ptr<BannerView> CreateBanner(const std::string& unitId, AdPosition position) override;

  FakeRewardedAd* ad(std::size_t index) const { return index < ads.size() ? ads[index].get() : nullptr; }
  // The latest ad made for `unitId`.
  FakeRewardedAd* latest(const std::string& unitId) const;
};

}  // namespace platform
