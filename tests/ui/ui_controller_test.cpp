// The screen hub: its start, the review rule after HOLD, the two shortage dialogs, the store
// page by installer, and the screen-selection events.

#include <gtest/gtest.h>

#include <string>

#include "account/LoginPanel.h"
#include "screens_scene.h"
#include "store/IapPanel.h"
#include "ui/MainPanel.h"

namespace {

// Tests the hub by calling it directly or through the scene's buttons, and counts review prompts
// on the fake service instead of looking for a dialog.
class UIControllerTest : public ScreensTest {
 protected:
  // Adds to the stored count and does not set it: Spins(21) followed by Spins(80) stands at 101.
  void Spins(int n) {
    for (int i = 0; i < n; ++i) property->AddSpinCount();
  }
  // The fake counts the clients made from it. One prompt makes one client, and the count is there
  // as soon as CheckInappReview returns, before any frame has run.
  int Prompts() const { return review->clientsCreated; }
};

TEST_F(UIControllerTest, PublishedAndTheLoginPanelUncoversTheGame) {
  EXPECT_EQ(UIController::Instance(), hub);
  ASSERT_NE(hub->loginPanel, nullptr);
  EXPECT_FALSE(hub->loginPanel->gameObject().activeSelf());  // the silent login hid it
  EXPECT_TRUE(Shown("Canvas/MainPanel"));
}

// The marks are 20 and 100. A prompt comes when the spin count is above a mark that the stored one
// has not reached yet, and the stored mark then moves there. At 150 spins with nothing stored, the
// higher mark wins: it goes straight to 100 with a single prompt, and 20 is not asked for
// afterwards.
TEST_F(UIControllerTest, ReviewRule) {
  const struct {
    const char* name;
    int spins, markBefore;
    int markAfter, prompts;
  } cases[] = {
      {"20 spins: not more than 20", 20, 0, 0, 0},      {"21 spins", 21, 0, 20, 1},
      {"21 spins, already asked at 20", 21, 20, 20, 0}, {"100 spins, asked at 20", 100, 20, 20, 0},
      {"101 spins, asked at 20", 101, 20, 100, 1},      {"150 spins, never asked: 100 only", 150, 0, 100, 1},
      {"150 spins, asked at 100", 150, 100, 100, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Takes the stored spin count back to zero, since Spins only adds. Without it the fourth case
    // would stand at 20 + 21 + 21 + 100 = 162 spins and prompt. The mark is written after this, or
    // it would be wiped too.
    engine.prefs().DeleteAll();
    // The fake keeps counting through the whole test, so each case starts from zero to see its own
    // prompts.
    review->clientsCreated = 0;
    Spins(c.spins);
    property->SetReviewCheckSpinCount(c.markBefore);
    hub->CheckInappReview();
    EXPECT_EQ(property->GetReviewCheckSpinCount(), c.markAfter);
    EXPECT_EQ(Prompts(), c.prompts);
  }
}

TEST_F(UIControllerTest, ReviewPromptedOnceAt20AndOnceAt100) {
  Spins(21);
  // The first call prompts and stores 20; the second finds the mark already there and must stay
  // quiet.
  hub->CheckInappReview();
  hub->CheckInappReview();
  EXPECT_EQ(Prompts(), 1);
  // 101 is the lowest count above the second mark, as 21 was for the first.
  Spins(80);  // 101
  hub->CheckInappReview();
  hub->CheckInappReview();
  EXPECT_EQ(Prompts(), 2);
  EXPECT_EQ(property->GetReviewCheckSpinCount(), 100);
  // The hub runs the sequence itself and reports its steps; the service answers by frames.
  RunFor(0.1);
  // No frame ran between the two prompts, so both sequences were pending together. Two starts and
  // two successes show that neither was lost to the other.
  EXPECT_EQ(CountEvent("REVIEW_start"), 2);
  EXPECT_EQ(CountEvent("REVIEW_native_success"), 2);
}

TEST_F(UIControllerTest, ReviewAfterTheMainPanelsHold) {
  Spins(21);
  SlotMachine* machine = scene.slotMachine;
  // HoldButtonAction is called without a spin before it, so the state it meets is set by hand: no
  // score, the betting panel up and the click flag clear.
  machine->score = 0;
  machine->bettingPanel->SetActive(true);
  MainPanel::bClickHod = false;
  scene.mainPanel->HoldButtonAction();
  EXPECT_EQ(Prompts(), 1);
  // The flag is static and outlives the scene, so it is cleared again for the tests that follow.
  MainPanel::bClickHod = false;
}

TEST_F(UIControllerTest, CoinShortageOffersTheShop) {
  for (bool ok : {true, false}) {
    SCOPED_TRACE(ok ? "OK" : "CANCEL");
    hub->ShowIapPanel("Not enough coin. Do you want buy or free charge coins?");
    EXPECT_EQ(Text("Canvas/AlertView/TitleText"), "Not enough coin. Do you want buy or free charge coins?");
    EXPECT_EQ(Text("Canvas/AlertView/ConfirmRootPanel/ConfirmOkButton/Label"), "OK");
    EXPECT_EQ(Text("Canvas/AlertView/ConfirmRootPanel/ConfirmCancelButton/Label"), "CANCEL");
    ASSERT_TRUE(Click(ok ? "Canvas/AlertView/ConfirmRootPanel/ConfirmOkButton"
                         : "Canvas/AlertView/ConfirmRootPanel/ConfirmCancelButton"));
    EXPECT_EQ(Shown("Canvas/IapPanel"), ok);
    EXPECT_FALSE(Shown("Canvas/AlertView"));
    // Hides the shop that the OK round opened; otherwise the CANCEL round would still find it
    // shown and fail.
    hub->iapPanel->gameObject().SetActive(false);
  }
}

TEST_F(UIControllerTest, CouponShortageOffersTheShopOrTheWayHome) {
  // One coupon lets the player into the mode. The shortage dialog is then raised directly, with no
  // refused spin needed.
  property->SetVVipCoupon(1, false);
  ASSERT_TRUE(Click("Canvas/MainPanel/SpinPanel/VipSlotButton"));
  ASSERT_TRUE(Click("Canvas/VipSelectPanel/EnterVVIPButton"));
  const std::string message = "Not enough VVIP coupon. Do you want buy or free charge VVIP coupon?";

  hub->ShowIapPanelOrComeback(message);
  EXPECT_EQ(Text("Canvas/AlertView/TitleText"), message);
  // These captions differ from the "OK" and "CANCEL" of the coin dialog, and the comparison is
  // case-sensitive.
  EXPECT_EQ(Text("Canvas/AlertView/ConfirmRootPanel/ConfirmOkButton/Label"), "ok");
  EXPECT_EQ(Text("Canvas/AlertView/ConfirmRootPanel/ConfirmCancelButton/Label"), "back normal slot");
  ASSERT_TRUE(Click("Canvas/AlertView/ConfirmRootPanel/ConfirmOkButton"));
  EXPECT_TRUE(Shown("Canvas/IapPanel"));
  // The shop opens over the coupon mode without ending it, so the player can go on there after
  // buying.
  EXPECT_TRUE(Shown("Canvas/VipMainPanel"));
  hub->iapPanel->gameObject().SetActive(false);

  // The OK answer closed the dialog, so it is raised again to try the other button, which leaves
  // the mode.
  hub->ShowIapPanelOrComeback(message);
  ASSERT_TRUE(Click("Canvas/AlertView/ConfirmRootPanel/ConfirmCancelButton"));
  EXPECT_EQ(scene.slotMachine->gameType, SlotMachine::GAME_TYPE::NORMAL);
  EXPECT_FALSE(Shown("Canvas/VipMainPanel"));
  EXPECT_TRUE(Shown("Canvas/MainPanel/SpinPanel"));
}

TEST_F(UIControllerTest, RefusedSpinsReachTheirDialogs) {
  property->SetCoin(0, false);
  scene.slotMachine->DoRoulette();
  EXPECT_EQ(Text("Canvas/AlertView/TitleText"), "Not enough coin. Do you want buy or free charge coins?");
  // The caption tells which dialog came up: the coupon one would read "back normal slot" here.
  EXPECT_EQ(Text("Canvas/AlertView/ConfirmRootPanel/ConfirmCancelButton/Label"), "CANCEL");
}

TEST_F(UIControllerTest, ShopButtonOpensTheShop) {
  ASSERT_TRUE(Click("Canvas/ShopButton"));
  EXPECT_TRUE(Shown("Canvas/IapPanel"));
}

// Just the Play Store's installer name gets the market link. An empty name and another store's
// name both lead to the web page, and the event logged follows the same choice.
TEST_F(UIControllerTest, StorePageByInstaller) {
  const struct {
    const char* installer;
    const char* url;
    const char* event;
  } cases[] = {
      {"com.android.vending", "market://details?id=com.vantrel.berrimax", "REVIEW_exit_market"},
      {"", "https://play.google.com/store/apps/details?id=com.vantrel.berrimax", "REVIEW_exit_web_store"},
      {"com.amazon.venezia", "https://play.google.com/store/apps/details?id=com.vantrel.berrimax",
       "REVIEW_exit_web_store"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.installer);
    engine.application().installerName = c.installer;
    hub->LinkGamePage();
    // Guards the back() call below, which is undefined on an empty list. The list grows from case
    // to case, so its last entry belongs to the current one.
    ASSERT_FALSE(engine.application().openedUrls().empty());
    EXPECT_EQ(engine.application().openedUrls().back(), c.url);
    EXPECT_EQ(analytics->EventNames().back(), c.event);
    EXPECT_EQ(Text("Canvas/InformPanel/InformLabel"), "Preparing...");
    EXPECT_TRUE(Shown("Canvas/InformPanel"));
  }
  // No frame passes inside the loop, so the notice is still up here. It goes after 1.5 seconds,
  // with three frames allowed for the stepped clock.
  RunFor(1.5 + 3 * engine::Clock::kFrameSeconds);
  EXPECT_FALSE(Shown("Canvas/InformPanel"));
}

TEST_F(UIControllerTest, StorePageLinksComeFromTheSettings) {
  // The setting replaces the default web address. The installer name is left as the scene starts
  // with it, which leads to the web page and not to the market link.
  engine.settings().Set("links.storeWeb", "https://example.org/berrimax");
  hub->LinkGamePage();
  EXPECT_EQ(engine.application().openedUrls().back(), "https://example.org/berrimax");
}

TEST_F(UIControllerTest, ScreenSelectionEvents) {
  hub->GA_RankSelect();
  EXPECT_EQ(CountEvent("UI_rank"), 1);
  ASSERT_TRUE(Click("Canvas/MainPanel/SpinPanel/VipSlotButton"));  // the chooser's button logs its own
  EXPECT_EQ(CountEvent("UI_vvip_slot"), 1);
}

TEST_F(UIControllerTest, HomeButtonOfTheCoinScreenOpensTheSettings) {
  ASSERT_TRUE(Click("Canvas/MainPanel/SpinPanel/HomeButton"));
  EXPECT_TRUE(Shown("Canvas/ExitPanel"));
}

}  // namespace

// Every button that opens the browser answers first in the game, with the store page's notice.
TEST_F(UIControllerTest, PromotionButtonsShowTheNoticeAsTheyOpenTheirPages) {
  Object("Canvas/PromotionPanel")->SetActive(true);
  for (const char* button : {"Canvas/PromotionPanel/CorvaneButton", "Canvas/PromotionPanel/PebblorButton"}) {
    SCOPED_TRACE(button);
    RunFor(1.6);  // the last notice is gone
    ASSERT_FALSE(Shown("Canvas/InformPanel"));
    ASSERT_TRUE(Click(button));
    EXPECT_TRUE(Shown("Canvas/InformPanel"));
    EXPECT_EQ(Text("Canvas/InformPanel/InformLabel"), "Preparing...");
  }
  EXPECT_EQ(engine.application().openedUrls().size(), 2u);
}

TEST_F(UIControllerTest, RateUsBesideHomeOpensTheStorePage) {
  ASSERT_TRUE(Click("Canvas/MainPanel/SpinPanel/RateButton"));
  ASSERT_FALSE(engine.application().openedUrls().empty());
  EXPECT_EQ(Text("InformLabel"), "Preparing...");
  EXPECT_EQ(CountEvent("REVIEW_exit_web_store"), 1);
}

TEST_F(UIControllerTest, TheReviewComponentIsInTheScene) {
  InappReviewManager* manager = InappReviewManager::Instance();
  ASSERT_NE(manager, nullptr);
  manager->ShowAndroidReview();
  Step();
  EXPECT_EQ(CountEvent("REVIEW_start"), 1);
}
