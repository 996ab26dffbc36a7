// The desktop ad service: loads that take their set time and fail for their set share, the
// video panel's countdown on the stepped clock, early closing, events on the service's own
// thread, and the banner strip.

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/engine.h"
#include "engine/ui/button.h"
#include "platform/ads/desktop_ads_service.h"
#include "platform/ads/video_ad_panel.h"

namespace {

// What an ad said, and on which thread.
struct Heard {
  // Guards the list and the flag: events are added on the ad service's thread while the test reads
  // them on its own.
  std::mutex mutex;
  std::vector<std::string> events;
  // Stays true once set, so a single event raised on the main thread is enough to fail the tests
  // that check it.
  bool bOnMainThread = false;
  // Taken when the fixture is built, which happens on the thread that runs the test.
  std::thread::id main = std::this_thread::get_id();

  void Add(const std::string& event) {
    std::lock_guard lock(mutex);
    events.push_back(event);
    bOnMainThread |= std::this_thread::get_id() == main;
  }
  // Returns a copy made under the lock, so the caller can compare it while further events arrive.
  std::vector<std::string> Get() {
    std::lock_guard lock(mutex);
    return events;
  }
};

class DesktopAdsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.log().StartCapture();
    engine.headless = true;  // each frame waits for the events in flight
    engine.settings().Set("ads.loadSeconds", 1.0);
    engine.settings().Set("ads.loadFailShare", 0.0);
    engine.settings().Set("ads.countdownSeconds", 5.0);
  }

  std::shared_ptr<platform::RewardedAd> Ad() {
    auto ad = service->CreateRewardedAd("unit");
    ad->onAdLoaded = [this](platform::RewardedAd*) { heard.Add("loaded"); };
    ad->onAdFailedToLoad = [this](platform::RewardedAd*, const std::string&) { heard.Add("failed"); };
    ad->onAdClosed = [this](platform::RewardedAd*) { heard.Add("closed"); };
    ad->onUserEarnedReward = [this](platform::RewardedAd*, platform::AdReward) { heard.Add("earned"); };
    return ad;
  }
  // False when the object is missing, has no button, or the button refuses the click, so an ASSERT
  // on it covers all three.
  bool Press(const char* name) {
    engine::GameObject* object = engine.scene().Find(name);
    auto* button = object ? object->GetComponent<engine::Button>() : nullptr;
    return button && button->Click();
  }
  using Events = std::vector<std::string>;

  engine::Engine engine;
  Heard heard;
  // Declared last and so destroyed first: the ad callbacks write to heard, which must outlive the
  // service.
  std::unique_ptr<platform::DesktopAdsService> service = std::make_unique<platform::DesktopAdsService>();
};

TEST_F(DesktopAdsTest, ALoadTakesItsSetTimeOnTheStepsAndRaisesOffTheMainThread) {
  auto ad = Ad();
  ad->LoadAd();
  // The load is set to 1 second. At 0.9 it is still under way, and 0.2 more brings the clock to
  // 1.1, past the end.
  engine.RunFor(0.9);
  EXPECT_FALSE(ad->IsLoaded());
  engine.RunFor(0.2);
  EXPECT_TRUE(ad->IsLoaded());
  EXPECT_EQ(heard.Get(), Events{"loaded"});
  EXPECT_FALSE(heard.bOnMainThread);
}

TEST_F(DesktopAdsTest, TheSetShareOfLoadsFails) {
  // A share of 1 makes each load fail, so the outcome does not hang on chance. It is set before
  // LoadAd, replacing the 0 from SetUp.
  engine.settings().Set("ads.loadFailShare", 1.0);
  auto ad = Ad();
  ad->LoadAd();
  engine.RunFor(1.1);
  EXPECT_FALSE(ad->IsLoaded());
  EXPECT_EQ(heard.Get(), Events{"failed"});
}

TEST_F(DesktopAdsTest, WatchedToTheEndItEarnsThenClosesWhenThePlayerCloses) {
  auto ad = Ad();
  ad->LoadAd();
  engine.RunFor(1.1);
  ad->Show();
  EXPECT_FALSE(ad->IsLoaded());  // shown once
  auto panels = engine.scene().FindObjectsOfType<platform::VideoAdPanel>();
  ASSERT_EQ(panels.size(), 1u);
  EXPECT_EQ(engine.clock().timeScale, 0.0f);  // the game is paused under it
  // The countdown must run on unscaled time, because the game's time scale is 0 here. After 4.9 of
  // its 5 seconds nothing is earned; the next 0.2 pass the end.
  engine.RunFor(4.9);
  EXPECT_EQ(heard.Get(), Events{"loaded"});
  engine.RunFor(0.2);
  EXPECT_EQ(heard.Get(), (Events{"loaded", "earned"}));
  ASSERT_TRUE(Press("AdCloseButton"));
  // Closing is also raised on the service's thread; the headless step waits for it before the list
  // is read.
  engine.Step();
  EXPECT_EQ(heard.Get(), (Events{"loaded", "earned", "closed"}));
  EXPECT_EQ(engine.clock().timeScale, 1.0f);
  EXPECT_FALSE(heard.bOnMainThread);
}

TEST_F(DesktopAdsTest, ClosedEarlyItEarnsNothing) {
  auto ad = Ad();
  ad->LoadAd();
  engine.RunFor(1.1);
  ad->Show();
  engine.RunFor(2.0);
  ASSERT_TRUE(Press("AdCloseButton"));
  // Runs well past the 5 seconds the countdown would have taken, so a reward that came late in
  // spite of the closing would show up.
  engine.RunFor(5.0);
  EXPECT_EQ(heard.Get(), (Events{"loaded", "closed"}));
}

TEST_F(DesktopAdsTest, TheBannerIsAStripThatShowsAndHides) {
  auto banner = service->CreateBanner("unit", platform::AdPosition::Bottom);
  banner->LoadAd();
  engine.Step();
  engine::GameObject* strip = engine.scene().Find("BannerAd");
  ASSERT_NE(strip, nullptr);
  // Loading makes the strip but leaves it hidden until Show is called.
  EXPECT_FALSE(strip->activeSelf());
  banner->Show();
  EXPECT_TRUE(strip->activeSelf());
  EXPECT_TRUE(banner->IsShown());
  // Design y grows upwards from the middle of the screen, so a value under -800 puts the strip
  // near the bottom edge.
  EXPECT_LT(engine.scene().Find("BannerAd/BannerStrip")->transform().localPosition().y, -800);
  banner->Hide();
  EXPECT_FALSE(banner->IsShown());
}

}  // namespace
