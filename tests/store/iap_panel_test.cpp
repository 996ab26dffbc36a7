// The shop panel: prices, the day's free-charge counts, the used-up state with its countdown,
// and the new day, on the server's clock in the device's local time (here Berlin).

#include <cstdlib>
#include <ctime>
#include <optional>

#include "shop_scene.h"
#include "store/IapPanel.h"
#include "support/scoped_time_zone.h"

namespace {

// Unix seconds; Berlin is one hour ahead of UTC in December. The two stamps of the 24th lie 11224
// s (03:07:04) apart, and both fall on a later local date than kDayBefore.
constexpr int k205251 = 1798141971;     // 2026-12-24 20:52:51 in Berlin: 03:07:09 before midnight
constexpr int k235955 = 1798153195;     // 2026-12-24 23:59:55 in Berlin
constexpr int kDayBefore = 1798016400;  // 2026-12-23 10:00:00 in Berlin

constexpr const char* kShop = "Canvas/IapPanel";

class IapPanelTest : public ShopSceneTest {
 protected:
  // The server's now is `stamp` (plus the real time since start, which is under a second).
  void ServerTimeIs(int stamp) { GameCenter::serverTimeStamp = stamp; }
  // Stamps the counts with the server's present time, so ServerTimeIs must come first. Without the
  // stamp the panel takes the day as not started and sets the counts to zero on opening.
  void SameDayWithCounts(int coin, int vip, int vvip) {
    property->SetAdsTimestamp(GameCenter::Instance()->RealtimeServerTimestamp());
    property->SetAdsCoinCount(coin);
    property->SetAdsVipCount(vip);
    property->SetAdsVVipCount(vvip);
  }
  // Shows the panel through the hub, as the game does, and runs one frame before the labels are
  // read.
  void Open() {
    hub->I_ShowIapPanel();
    Step();
  }
  std::string Cell(const std::string& cell, const std::string& label) {
    return Text(std::string(kShop) + "/" + cell + "/" + label);
  }
  // A missing label gives false here and in White, so a wrong path fails the test instead of
  // crashing it.
  bool Red(const std::string& cell, const std::string& label) {
    engine::Label* l = LabelAt(std::string(kShop) + "/" + cell + "/" + label);
    return l && l->color == IapPanel::kUsedUp;
  }
  bool White(const std::string& cell, const std::string& label) {
    engine::Label* l = LabelAt(std::string(kShop) + "/" + cell + "/" + label);
    return l && l->color == engine::Color::White();
  }

  // A member, so the zone is set before SetUp runs and lasts until after TearDown; the panel's
  // midnight depends on it.
  ScopedTimeZone berlin{"Europe/Berlin"};
};

TEST_F(IapPanelTest, SaleCellsShowPricesOnceTheStoreIsReady) {
  Open();
  EXPECT_EQ(Cell("Coin1Cell", "PriceLabel"), "");  // the store has not answered yet
  // The panel is closed first so that the next Open is a real opening, which fills in the prices.
  shop().gameObject().SetActive(false);
  store->Ready();
  Open();
  EXPECT_EQ(Cell("Coin1Cell", "PriceLabel"), "$0.99");
  EXPECT_EQ(Cell("RemoveAdsCell", "PriceLabel"), "$1.99");
  EXPECT_EQ(Cell("Coin1Cell", "QuantityLabel"), "5,000");  // the scene's text
}

TEST_F(IapPanelTest, FirstOpeningEverStartsTheDay) {
  ServerTimeIs(k205251);
  // Four charges without a day's stamp must not survive: the label below reads 0/5, not 4/5.
  property->SetAdsCoinCount(4);  // from a day never reset
  Open();
  for (const char* cell : {"FreeCoinCell", "FreeVipCell", "FreeVVipCell"}) {
    SCOPED_TRACE(cell);
    EXPECT_EQ(Cell(cell, "TimeLabel"), "FREE");
    EXPECT_TRUE(White(cell, "TimeLabel"));
    EXPECT_TRUE(White(cell, "CountLabel"));
    EXPECT_TRUE(Shown(std::string(kShop) + "/" + cell + "/AdMark"));
  }
  EXPECT_EQ(Cell("FreeCoinCell", "CountLabel"), "0/5");
  EXPECT_EQ(Cell("FreeVipCell", "CountLabel"), "0/3");
  EXPECT_EQ(Cell("FreeVVipCell", "CountLabel"), "0/1");
  EXPECT_EQ(property->GetAdsTimestamp(), k205251);
  // Zero means that no countdown runs; none is needed while no kind is used up.
  EXPECT_EQ(shop().adsCountdown, 0u);
}

TEST_F(IapPanelTest, AfterTheFifthCoinChargeItIsUsedUpRedWithACountdown) {
  ServerTimeIs(k205251);
  SameDayWithCounts(5, 1, 0);
  Open();
  EXPECT_EQ(Cell("FreeCoinCell", "CountLabel"), "5/5");
  EXPECT_TRUE(Red("FreeCoinCell", "CountLabel"));
  EXPECT_TRUE(Red("FreeCoinCell", "TimeLabel"));
  // From 20:52:51 to local midnight: 24:00:00 - 20:52:51 = 03:07:09.
  EXPECT_EQ(Cell("FreeCoinCell", "TimeLabel"), "03:07:09\nremain");
  EXPECT_FALSE(Shown(std::string(kShop) + "/FreeCoinCell/AdMark"));
  // The others are still available.
  EXPECT_EQ(Cell("FreeVipCell", "CountLabel"), "1/3");
  EXPECT_TRUE(White(std::string("FreeVipCell"), "CountLabel"));
  EXPECT_TRUE(Shown(std::string(kShop) + "/FreeVipCell/AdMark"));

  RunFor(1.0);
  EXPECT_EQ(Cell("FreeCoinCell", "TimeLabel"), "03:07:08\nremain");

  // An ad is made ready, so the refusal below can only come from the used-up count. It must come
  // before the ad is shown or any reward event is logged.
  ads->ads[0]->FinishLoading();
  RunHandedWork();
  ASSERT_TRUE(Click(std::string(kShop) + "/FreeCoinCell"));
  EXPECT_EQ(Toast(), "Please try again later...");
  EXPECT_EQ(ads->ads[0]->shows, 0);
  EXPECT_EQ(CountEvent("ADS_ShowReward") + CountEvent("ADS_ReqReward"), 0);
}

TEST_F(IapPanelTest, OneVVipChargeUsesThatKindUpAtOnce) {
  ServerTimeIs(k205251);
  Open();
  ads->ads[0]->FinishLoading();
  RunHandedWork();
  ASSERT_TRUE(Click(std::string(kShop) + "/FreeVVipCell"));
  ads->ads[0]->EarnReward();
  ads->ads[0]->Close();
  // The ad's callbacks only hand work over; the reward and the new count appear once that work has
  // run.
  RunHandedWork();
  EXPECT_EQ(property->GetVVipCoupon(), 2);
  EXPECT_EQ(Cell("FreeVVipCell", "CountLabel"), "1/1");
  EXPECT_TRUE(Red("FreeVVipCell", "CountLabel"));
  EXPECT_NE(Cell("FreeVVipCell", "TimeLabel").find("remain"), std::string::npos);
  EXPECT_NE(shop().adsCountdown, 0u);
}

TEST_F(IapPanelTest, ReopeningTheSameDayKeepsTheCountsAndRestartsTheCountdown) {
  ServerTimeIs(k205251);
  // Vip is at its limit of 3, so there is a countdown to stop on closing and to start again on
  // reopening.
  SameDayWithCounts(2, 3, 0);
  Open();
  shop().gameObject().SetActive(false);
  EXPECT_EQ(shop().adsCountdown, 0u);  // closing stops it
  Open();
  EXPECT_EQ(Cell("FreeCoinCell", "CountLabel"), "2/5");
  EXPECT_EQ(Cell("FreeVipCell", "CountLabel"), "3/3");
  EXPECT_NE(shop().adsCountdown, 0u);
  EXPECT_TRUE(Red("FreeVipCell", "TimeLabel"));
}

TEST_F(IapPanelTest, OpenAcrossLocalMidnightTheDayIsResetByTheCountdown) {
  ServerTimeIs(k235955);
  SameDayWithCounts(5, 3, 1);
  Open();
  EXPECT_EQ(Cell("FreeCoinCell", "TimeLabel"), "00:00:05\nremain");
  // Six seconds pass midnight by one. The panel is not reopened, so the reset must come from the
  // running countdown.
  RunFor(6.0);
  for (const char* cell : {"FreeCoinCell", "FreeVipCell", "FreeVVipCell"}) {
    SCOPED_TRACE(cell);
    EXPECT_EQ(Cell(cell, "TimeLabel"), "FREE");
    EXPECT_TRUE(White(cell, "TimeLabel"));
    EXPECT_TRUE(White(cell, "CountLabel"));
    EXPECT_TRUE(Shown(std::string(kShop) + "/" + cell + "/AdMark"));
  }
  EXPECT_EQ(Cell("FreeCoinCell", "CountLabel"), "0/5");
  EXPECT_EQ(property->GetAdsCoinCount(), 0);
  EXPECT_EQ(shop().adsCountdown, 0u);
  EXPECT_TRUE(Logged("ResetAdsLogic"));
}

TEST_F(IapPanelTest, OpeningOnALaterDateStartsANewDay) {
  ServerTimeIs(kDayBefore);
  SameDayWithCounts(5, 3, 1);
  // The counts were stamped on the 23rd; moving the clock to the 24th makes that stamp a past
  // date, though every kind was used up.
  ServerTimeIs(k205251);
  Open();
  EXPECT_EQ(Cell("FreeCoinCell", "CountLabel"), "0/5");
  EXPECT_EQ(property->GetAdsTimestamp(), k205251);
}

TEST_F(IapPanelTest, ClosingTheShopBringsTheBannerBack) {
  Open();
  // Opening the shop hides the banner; without this check the one after closing could pass with a
  // banner that was never hidden.
  EXPECT_FALSE(ads->banners[0]->shown);
  ASSERT_TRUE(Click(std::string(kShop) + "/CloseButton"));
  EXPECT_TRUE(ads->banners[0]->shown);
}

TEST_F(IapPanelTest, ASaleCellBuysItsProduct) {
  store->Ready();
  Open();
  ASSERT_TRUE(Click(std::string(kShop) + "/VVip3Cell"));
  EXPECT_EQ(store->purchasesStarted, std::vector<std::string>{"com.vantrel.berrimax.vvip3"});
}

// Remove-ads once bought shows as owned and is not sold again; the other products stay on sale.
TEST_F(IapPanelTest, AnOwnedRemoveAdsShowsOwnedAndIsNotSoldAgain) {
  // Owned before the store is ready, as for a player who bought it in an earlier run.
  store->Own("com.vantrel.berrimax.removeads");
  store->Ready();
  Open();
  EXPECT_EQ(Cell("RemoveAdsCell", "PriceLabel"), "OWNED");
  EXPECT_EQ(Cell("Coin1Cell", "PriceLabel"), "$0.99");
  ASSERT_TRUE(Click(std::string(kShop) + "/RemoveAdsCell"));
  EXPECT_EQ(Toast(), "You already own this item.");
  EXPECT_TRUE(store->purchasesStarted.empty());
  ASSERT_TRUE(Click(std::string(kShop) + "/Coin1Cell"));
  // The list holds this one purchase, so the refused click on remove-ads did not start one late.
  EXPECT_EQ(store->purchasesStarted, std::vector<std::string>{"com.vantrel.berrimax.coin1"});
}

}  // namespace
