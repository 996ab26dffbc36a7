/*
 * Plays the ad service with house ads inside the game window. For a rewarded ad, LoadAd draws
 * success or failure from the engine's random source, AdTimer delivers the result after the delay,
 * and Show hands over to a VideoAdPanel. Results reach the handlers through the service's
 * AdEventThread, which ads hold only weakly, so an ad that outlives that thread raises nothing
 * more. Banners skip the thread and switch a BannerStrip object on and off directly.
 */
#include "platform/ads/desktop_ads_service.h"

#include <atomic>

#include "engine/engine.h"
#include "engine/ui/canvas.h"
#include "platform/ads/ad_event_thread.h"
#include "platform/ads/ad_timer.h"
#include "platform/ads/banner_strip.h"
#include "platform/ads/video_ad_panel.h"

namespace platform {

namespace {

enum class AdState { Idle, Loading, Loaded, Shown };

class DesktopRewardedAd : public RewardedAd, public std::enable_shared_from_this<DesktopRewardedAd> {
 public:
  DesktopRewardedAd(std::string unitId, std::weak_ptr<AdEventThread> events, std::shared_ptr<int> adsShown)
      : unitId_(std::move(unitId)), events_(std::move(events)), adsShown_(adsShown) {}

  void LoadAd() override {
    // Ignored while loading or loaded, and for good once shown, since nothing leaves Shown.
    if (state_ != AdState::Idle) return;
    state_ = AdState::Loading;
    engine::Engine& engine = engine::Current();
    const float seconds = engine.settings().Get<float>("ads.loadSeconds", 1.0f);
    const float failShare = engine.settings().Get<float>("ads.loadFailShare", 0.1f);
    // Decided now, not when the timer fires: with a share of 0.1, a draw of 0.05 fails and 0.5
    // loads.
    const bool fails = engine.random().Value() < failShare;
    // Held weakly, so an ad dropped during the delay is freed and its result discarded.
    std::weak_ptr<DesktopRewardedAd> weak = weak_from_this();
    AdTimer::After(seconds, [weak, fails] {
      if (auto ad = weak.lock()) ad->FinishLoading(fails);
    });
  }

  bool IsLoaded() const override { return state_ == AdState::Loaded; }

  void Show() override {
    if (state_ != AdState::Loaded) return;
    state_ = AdState::Shown;
    const float seconds = engine::Current().settings().Get<float>("ads.countdownSeconds", 5.0f);
    // Strong here, unlike in LoadAd: the panel's callbacks keep the ad alive even if the game
    // drops its pointer.
    auto self = shared_from_this();
    // The count is shared by all ads of the service and read before it grows, so successive
    // showings pass 0, 1, 0, 1.
    VideoAdPanel::Show(seconds, (*adsShown_)++ % 2,
                       {[self] {
                          self->Raise([](DesktopRewardedAd& ad) {
                            if (ad.onUserEarnedReward) ad.onUserEarnedReward(&ad, AdReward{"coins", 1});
                          });
                        },
                        [self] {
                          self->Raise([](DesktopRewardedAd& ad) {
                            if (ad.onAdClosed) ad.onAdClosed(&ad);
                          });
                        }});
  }

  std::string unitId() const override { return unitId_; }

 private:
  void FinishLoading(bool fails) {
    // Set before the event is raised, so an onAdLoaded handler already finds IsLoaded true. A
    // failure goes back to Idle, which lets LoadAd try again.
    state_ = fails ? AdState::Idle : AdState::Loaded;
    Raise([fails](DesktopRewardedAd& ad) {
      if (fails && ad.onAdFailedToLoad) ad.onAdFailedToLoad(&ad, "No fill");
      if (!fails && ad.onAdLoaded) ad.onAdLoaded(&ad);
    });
  }

  // The event on the service's thread; the ad lives until its handler returns.
  void Raise(std::function<void(DesktopRewardedAd&)> event) {
    auto self = shared_from_this();
    // The service owns the thread; once it has ended, events are no longer raised.
    if (auto events = events_.lock())
      events->Raise([self, event = std::move(event)] { event(*self); }, &engine::Current().dispatcher());
  }

  std::string unitId_;
  std::weak_ptr<AdEventThread> events_;
  std::shared_ptr<int> adsShown_;
  // Atomic because a handler on the event thread may call IsLoaded or LoadAd while the main thread
  // changes the state.
  std::atomic<AdState> state_ = AdState::Idle;
};

class DesktopBanner : public BannerView {
 public:
  explicit DesktopBanner(AdPosition position) : position_(position) {}
  ~DesktopBanner() override {
    // The banner may outlive the engine, and then there is no scene to remove the strip from.
    if (engine::CurrentOrNull())
      if (auto* strip = strip_.get()) engine::Destroy(&strip->gameObject());
  }

  void LoadAd() override {
    // Until this creates the strip, Show and Hide do nothing and SetPosition only records the
    // position, which the next line applies.
    if (!strip_) strip_ = engine::Weak<BannerStrip>(BannerStrip::Create());
    SetPosition(position_);
  }
  void Show() override {
    if (auto* strip = strip_.get()) strip->gameObject().SetActive(true);
  }
  void Hide() override {
    if (auto* strip = strip_.get()) strip->gameObject().SetActive(false);
  }
  void SetPosition(AdPosition position) override {
    position_ = position;
    if (auto* strip = strip_.get()) strip->PlaceAtBottom(position == AdPosition::Bottom);
  }
  bool IsShown() const override {
    auto* strip = strip_.get();
    return strip && strip->gameObject().activeSelf();
  }

 private:
  AdPosition position_;
  engine::Weak<BannerStrip> strip_;
};

}  // namespace

DesktopAdsService::DesktopAdsService() : events_(std::make_shared<AdEventThread>()) {}
DesktopAdsService::~DesktopAdsService() = default;

void DesktopAdsService::Initialize() { engine::Current().log().Info("Ads: the desktop house-ad service is ready"); }

void DesktopAdsService::SetTestDeviceIds(std::vector<std::string>) {}  // every desktop ad is a test ad

std::shared_ptr<RewardedAd> DesktopAdsService::CreateRewardedAd(const std::string& unitId) {
  return std::make_shared<DesktopRewardedAd>(unitId, events_, adsShown_);
}

std::shared_ptr<BannerView> DesktopAdsService::CreateBanner(const std::string&, AdPosition position) {
  return std::make_shared<DesktopBanner>(position);
}

}  // namespace platform
