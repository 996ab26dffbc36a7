/*
 * Stands in for an ad service under a test's control: the game's calls flip flags and counters,
 * and the test raises the matching events by hand. Each event runs on a short-lived thread that
 * has ended when the call returns, so the test can check its effects on the next line.
 */
#include "platform/ads/fake_ads_service.h"

#include <thread>

namespace platform {

namespace {

// Raises an event on a thread of its own and waits for it.
template <typename F>
void OnOtherThread(F&& event) {
  // A callback that waits for the calling thread would hang here, since that thread is blocked in
  // the join.
  std::thread thread(std::forward<F>(event));
  thread.join();
}

}  // namespace

void FakeRewardedAd::LoadAd() {
  ++loads;
  loading = true;
}

void FakeRewardedAd::Show() {
  if (!loaded) return;
  // One load pays for one show; the game has to load again before the next.
  loaded = false;
  ++shows;
}

void FakeRewardedAd::FinishLoading() {
  // The flags change before the event, so a handler that asks IsLoaded already gets true.
  loading = false;
  loaded = true;
  OnOtherThread([this] {
    if (onAdLoaded) onAdLoaded(this);
  });
}

void FakeRewardedAd::FailLoading() {
  loading = false;
  OnOtherThread([this] {
    if (onAdFailedToLoad) onAdFailedToLoad(this, "No fill");
  });
}

void FakeRewardedAd::EarnReward(double amount) {
  OnOtherThread([this, amount] {
    if (onUserEarnedReward) onUserEarnedReward(this, AdReward{"coins", amount});
  });
}

void FakeRewardedAd::Close() {
  OnOtherThread([this] {
    if (onAdClosed) onAdClosed(this);
  });
}

std::shared_ptr<RewardedAd> FakeAdsService::CreateRewardedAd(const std::string& unitId) {
  // The service keeps a share of the ad, so a test can still reach it after the game has let go.
  ads.push_back(std::make_shared<FakeRewardedAd>(unitId));
  return ads.back();
}

std::shared_ptr<BannerView> FakeAdsService::CreateBanner(const std::string&, AdPosition position) {
  banners.push_back(std::make_shared<FakeBanner>());
  banners.back()->position = position;
  return banners.back();
}

FakeRewardedAd* FakeAdsService::latest(const std::string& unitId) const {
  for (auto it = ads.rbegin(); it != ads.rend(); ++it)
    if ((*it)->unitId() == unitId) return it->get();
  return nullptr;
}

}  // namespace platform
