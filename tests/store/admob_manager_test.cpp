// The rewarded ads' two slots, their reload rules, the rewards with their toasts, counts and
// events, and the banner; the fake service raises its events on a thread of its own.

#include "shop_scene.h"
#include "store/AdmobManager.h"

namespace {

using Type = AdmobManager::REWARD_TYPE;

// The fake service's ads list keeps rewarded ads in the order they were created: 0 and 1 fill the
// first and second slot at start, and a reload appends another. Its events reach the manager's
// state through RunHandedWork, so a test raises an event, runs the handed work, and then checks
// slots, rewards and toasts.
class AdmobTest : public ShopSceneTest {
 protected:
  platform::FakeRewardedAd* First() { return ads->latest(""); }
  // The cast is unchecked: it holds because the slots are filled by the fake service. The slot
  // must not be empty when the result is used, and the pointer does not keep the ad alive.
  platform::FakeRewardedAd* Slot(const std::shared_ptr<platform::RewardedAd>& ad) {
    return static_cast<platform::FakeRewardedAd*>(ad.get());
  }
};

TEST_F(AdmobTest, StartLoadsBothSlotsAndShowsTheBanner) {
  EXPECT_TRUE(ads->initialized);
  ASSERT_EQ(ads->ads.size(), 2u);
  EXPECT_EQ(ads->ads[0]->loads, 1);
  EXPECT_EQ(ads->ads[1]->loads, 1);
  EXPECT_EQ(admob().rewardedAd, ads->ads[0]);
  EXPECT_EQ(admob().secondaryRewardAd, ads->ads[1]);
  ASSERT_EQ(ads->banners.size(), 1u);
  EXPECT_TRUE(ads->banners[0]->loaded);
  EXPECT_TRUE(ads->banners[0]->shown);
  EXPECT_EQ(ads->banners[0]->position, platform::AdPosition::Bottom);
}

// The first slot is still loading, so Show has to pass over it. The reward is the manager's own
// 100 coins, taking the wallet from 1000 to 1100 whatever amount the service reports.
TEST_F(AdmobTest, WithOnlyTheSecondSlotLoadedItShowsThatAndTheRewardCreditsCoins) {
  ads->ads[1]->FinishLoading();
  RunHandedWork();
  EXPECT_TRUE(admob().Show(Type::CHARGE_COIN));
  EXPECT_EQ(ads->ads[1]->shows, 1);
  EXPECT_EQ(ads->ads[0]->shows, 0);
  EXPECT_EQ(CountEvent("ADS_ShowReward"), 1);
  EXPECT_EQ(Text("Canvas/InformPanel/InformLabel"), "Preparing ad...");

  ads->ads[1]->EarnReward(7);            // the service's own amount is ignored
  EXPECT_EQ(property->GetCoin(), 1000);  // nothing until the main thread's frame
  RunHandedWork();
  EXPECT_EQ(property->GetCoin(), 1100);
  EXPECT_EQ(property->GetAdsCoinCount(), 1);
  EXPECT_EQ(Toast(), "You received 100 coins.");
  EXPECT_EQ(EventText("ADS_rewarded", "rewardType"), "CHARGE_COIN");
}

TEST_F(AdmobTest, RewardsOfTheCouponCharges) {
  const struct {
    Type type;
    const char* toast;
  } cases[] = {{Type::CHARGE_VIP, "You received 2 vip coupons."}, {Type::CHARGE_VVIP, "You received 2 VVIP coupons"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.toast);
    Slot(admob().rewardedAd)->FinishLoading();
    RunHandedWork();
    ASSERT_TRUE(admob().Show(c.type));
    // Goes through the slot rather than a fixed index, because closing the ad puts a new one in
    // the slot for the next pass. Reward and close are both raised before the handed work runs, so
    // the close must not cost the player the reward.
    Slot(admob().rewardedAd)->EarnReward();
    Slot(admob().rewardedAd)->Close();
    RunHandedWork();
    EXPECT_EQ(Toast(), c.toast);
  }
  EXPECT_EQ(property->GetVipCoupon(), 2);
  EXPECT_EQ(property->GetVVipCoupon(), 2);
  // These count ads watched, not coupons given: one ad brings two coupons but raises its count by
  // one.
  EXPECT_EQ(property->GetAdsVipCount(), 1);
  EXPECT_EQ(property->GetAdsVVipCount(), 1);
}

// A failed load leaves the slot empty until the next Show, which returns false but starts the
// reload. The second slot has been loading since the start, so it is not empty and gets no new ad:
// the total goes from 2 to 3 and then stays.
TEST_F(AdmobTest, NoneReadyTellsThePlayerAndReloadsAtMostOneEmptySlot) {
  ads->ads[0]->FailLoading();
  RunHandedWork();
  EXPECT_EQ(admob().rewardedAd, nullptr);  // emptied, not reloaded yet

  EXPECT_FALSE(admob().Show(Type::CHARGE_COIN));
  EXPECT_EQ(Toast(), "Ad not ready yet...");
  EXPECT_EQ(CountEvent("ADS_ReqReward"), 1);
  ASSERT_EQ(ads->ads.size(), 3u);  // the first slot loads again
  EXPECT_EQ(admob().rewardedAd, ads->ads[2]);

  EXPECT_FALSE(admob().Show(Type::CHARGE_COIN));  // both loading: no further load
  EXPECT_EQ(ads->ads.size(), 3u);
  EXPECT_EQ(CountEvent("ADS_ReqReward"), 2);
  EXPECT_EQ(property->GetAdsCoinCount(), 0);
}

TEST_F(AdmobTest, ClosingTheSecondSlotsAdReloadsOnlyThatSlot) {
  ads->ads[1]->FinishLoading();
  RunHandedWork();
  ASSERT_TRUE(admob().Show(Type::CHARGE_COIN));
  ads->ads[1]->Close();  // before the reward: nothing earned
  RunHandedWork();
  EXPECT_EQ(property->GetCoin(), 1000);
  EXPECT_EQ(property->GetAdsCoinCount(), 0);
  EXPECT_EQ(CountEvent("ADS_rewarded"), 0);
  EXPECT_EQ(admob().rewardedAd, ads->ads[0]);
  // A close reloads the slot without waiting for another Show, unlike a failed load.
  ASSERT_EQ(ads->ads.size(), 3u);
  EXPECT_EQ(admob().secondaryRewardAd, ads->ads[2]);
}

TEST_F(AdmobTest, TwoRewardsEachCreditOnceAndACallbackRunsAfterTheFirstOnly) {
  int ran = 0;
  for (int i = 0; i < 2; ++i) {
    Slot(admob().rewardedAd)->FinishLoading();
    RunHandedWork();
    // The second Show passes no callback. Had the first one been kept, it would run again with the
    // second reward and ran would be 2.
    ASSERT_TRUE(admob().Show(Type::CHARGE_COIN, i == 0 ? std::function<void()>([&] { ++ran; }) : nullptr));
    Slot(admob().rewardedAd)->EarnReward();
    Slot(admob().rewardedAd)->Close();
    RunHandedWork();
  }
  EXPECT_EQ(property->GetCoin(), 1200);
  EXPECT_EQ(property->GetAdsCoinCount(), 2);
  EXPECT_EQ(ran, 1);
}

TEST_F(AdmobTest, AnEventOfAnAdNoLongerInItsSlotChangesNoSlot) {
  // The raw pointer stays valid after the slots are replaced because the service's list still
  // holds the ad.
  platform::FakeRewardedAd* old = ads->ads[0].get();
  admob().InitRewardAds();  // both slots afresh
  old->FailLoading();
  RunHandedWork();
  // Had the failure been applied to the first slot rather than matched to its ad, this slot would
  // now be empty.
  EXPECT_EQ(admob().rewardedAd, ads->ads[2]);
  EXPECT_EQ(admob().secondaryRewardAd, ads->ads[3]);
}

TEST_F(AdmobTest, BannerHidesWhileTheShopIsOpenAndStaysAwayOnceRemoveAdsIsOwned) {
  store->Ready();  // not owned yet
  hub->I_ShowIapPanel();
  EXPECT_FALSE(ads->banners[0]->shown);
  shop().gameObject().SetActive(false);
  EXPECT_TRUE(ads->banners[0]->shown);

  store->Pay(kRemoveAds);
  // Closing the shop is what brought the banner back above, so the same steps are repeated after
  // the purchase to show that this path now respects ownership.
  hub->I_ShowIapPanel();
  shop().gameObject().SetActive(false);
  EXPECT_FALSE(ads->banners[0]->shown);
}

TEST_F(AdmobTest, BannerOfAnEarlierRemoveAdsPurchaseGoesAsSoonAsTheStoreAnswers) {
  EXPECT_TRUE(ads->banners[0]->shown);  // shown at start, before ownership can be asked
  store->Own(kRemoveAds);
  store->Ready();
  EXPECT_FALSE(ads->banners[0]->shown);
}

}  // namespace
