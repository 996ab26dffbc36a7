// The rating dialog is the platform's own screen: while it is up the game is paused behind it,
// as a phone pauses it for the review activity. Auto-spin spends nothing, and the back key
// answers the dialog instead of opening the settings beneath it.

#include <gtest/gtest.h>

#include <memory>

#include "platform/overlay/platform_overlay.h"
#include "platform/review/desktop_review.h"
#include "screens_scene.h"
#include "slot/SlotMachine.h"

namespace {

class ReviewOverlayTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    InappReviewManager::SetReviewService(std::make_shared<platform::DesktopReviewService>());
  }
  // Starts the review sequence and runs until its dialog is up.
  void OpenReview() {
    InappReviewManager::Instance()->ShowAndroidReview();
    for (int frame = 0; frame < 10 && !engine.scene().Find("ReviewDialog"); ++frame) Step();
    ASSERT_NE(engine.scene().Find("ReviewDialog"), nullptr);
  }
};

TEST_F(ReviewOverlayTest, AutoSpinSpendsNothingBehindTheDialogAndGoesOnAfterIt) {
  ASSERT_TRUE(Click("Canvas/MainPanel/SpinPanel/AutoButton"));
  ASSERT_TRUE(Click("Canvas/MainPanel/SpinPanel/SpinButton"));
  RunFor(1.0);
  OpenReview();
  EXPECT_TRUE(platform::PlatformOverlay::AnyShown());
  const int coins = property->GetCoin();
  const int spins = property->GetSpinCount();
  RunFor(30.0);
  EXPECT_EQ(property->GetCoin(), coins) << "no stake taken while the dialog is up";
  EXPECT_EQ(property->GetSpinCount(), spins);

  ASSERT_TRUE(Click("ReviewNotNowButton"));
  Step();
  EXPECT_FALSE(platform::PlatformOverlay::AnyShown());
  RunFor(30.0);
  EXPECT_GT(property->GetSpinCount(), spins) << "auto-spin goes on once the dialog is answered";
  SlotMachine::bAuto = false;
}

TEST_F(ReviewOverlayTest, TheBackKeyAnswersTheDialogAndLeavesTheSettingsClosed) {
  OpenReview();
  PressBack();
  Step();
  EXPECT_EQ(engine.scene().Find("ReviewDialog"), nullptr) << "back closes the dialog as Not now";
  EXPECT_FALSE(Shown("ExitPanel"));
  EXPECT_EQ(CountEvent("REVIEW_launch_errorAnswerNotSaved") + CountEvent("REVIEW_native_success"), 1);

  PressBack();  // with the dialog gone, back reaches the game again
  EXPECT_TRUE(Shown("ExitPanel"));
}

}  // namespace
