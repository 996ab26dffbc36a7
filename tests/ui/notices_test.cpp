// The timed notice and the toast, both on real time: they hide on time even while the game's
// time is stopped.

#include <gtest/gtest.h>

#include <fstream>

#include "foundation/GameProperty.h"
#include "platform/scratch_dir.h"
#include "screens_scene.h"
#include "ui/InformPanel.h"
#include "ui/InformText.h"

namespace {

constexpr double kFrame = engine::Clock::kFrameSeconds;
constexpr double kMargin = 3 * kFrame;  // a tween begins on the frame after it is made

class NoticesTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    engine.clock().timeScale = 0;  // game time stopped: only real time moves
  }
  bool NoticeShown() { return hub->informPanel->gameObject().activeSelf(); }
  bool ToastShown() { return hub->informText->gameObject().activeSelf(); }
  float RiseY() { return Object("Canvas/InformText/Rise")->transform().localPosition().y; }
};

TEST_F(NoticesTest, NoticeStaysItsTimeOnRealTime) {
  hub->ShowInformPanel("Please try again later...", 2.0f);
  EXPECT_EQ(Text("Canvas/InformPanel/InformLabel"), "Please try again later...");
  EXPECT_FLOAT_EQ(hub->informPanel->appearTime, 2.0f);
  RunFor(2.0 - kMargin);
  EXPECT_TRUE(NoticeShown());
  RunFor(2 * kMargin);
  EXPECT_FALSE(NoticeShown());
}

TEST_F(NoticesTest, HideStopsTheTimer) {
  hub->informPanel->Show("Wait...", 1.0f);
  hub->informPanel->Hide();
  EXPECT_FALSE(NoticeShown());
  RunFor(0.5);
  hub->informPanel->Show("Done", 1.0f);
  RunFor(0.7);  // the first timer, had it run on, would have ended here
  EXPECT_TRUE(NoticeShown());
}

TEST_F(NoticesTest, ANoticeShownOverAnotherGetsItsFullTime) {
  hub->informPanel->Show("First", 1.0f);
  RunFor(0.8);
  hub->informPanel->Show("Second", 1.0f);
  RunFor(0.5);
  EXPECT_TRUE(NoticeShown());
  EXPECT_EQ(Text("Canvas/InformPanel/InformLabel"), "Second");
  RunFor(0.5 + kMargin);
  EXPECT_FALSE(NoticeShown());
}

TEST_F(NoticesTest, ToastRisesForASecondAndGoesAfterTwo) {
  hub->ShowInformText("Account successfully connected.");
  EXPECT_EQ(Text("Canvas/InformText/Rise/Text"), "Account successfully connected.");
  EXPECT_TRUE(ToastShown());
  RunFor(0.5);
  EXPECT_GT(RiseY(), 0.0f);
  EXPECT_LT(RiseY(), 100.0f);
  RunFor(0.5 + kMargin);
  EXPECT_FLOAT_EQ(RiseY(), 100.0f);
  RunFor(1.0 - 2 * kMargin);
  EXPECT_TRUE(ToastShown());
  RunFor(2 * kMargin);
  EXPECT_FALSE(ToastShown());
}

TEST_F(NoticesTest, ToastShownAgainStartsOverFromTheBottom) {
  hub->ShowInformText("One");
  RunFor(1.5);
  hub->ShowInformText("Two");
  RunFor(kMargin);
  EXPECT_LT(RiseY(), 10.0f);
  EXPECT_EQ(Text("Canvas/InformText/Rise/Text"), "Two");
  RunFor(1.9 - kMargin);
  EXPECT_TRUE(ToastShown());
  RunFor(0.1 + kMargin);
  EXPECT_FALSE(ToastShown());
  // Once more after it has gone: the same animation, kept, plays again.
  const engine::TweenSequence kept = hub->informText->m_sequence;
  hub->ShowInformText("Three");
  EXPECT_TRUE(hub->informText->m_sequence == kept);
  RunFor(2.0 + kMargin);
  EXPECT_FALSE(ToastShown());
}

// A save that fails once told the player nothing: their progress would be lost at the end
// of the run. The toast says so once, while saves keep failing every frame, and again only
// after a save has worked in between.
TEST_F(NoticesTest, AFailedSaveIsToldOnce) {
  ScratchDir dir;
  std::ofstream(dir.path() / "blocker") << "x";  // the data directory's place holds a plain file
  engine.prefs().Open(dir.path() / "blocker" / "data" / "prefs.json", engine.log());
  GameProperty::Instance()->SetCoin(900, false);
  Step();  // the save at the end of this frame fails; the next frame tells it
  Step();
  EXPECT_TRUE(ToastShown());
  EXPECT_EQ(Text("Canvas/InformText/Rise/Text"), "Could not save your progress: Not a directory");
  RunFor(2.5);
  EXPECT_FALSE(ToastShown());
  GameProperty::Instance()->SetCoin(800, false);
  RunFor(2.5);
  EXPECT_FALSE(ToastShown());

  engine.prefs().Open(dir.path() / "prefs.json", engine.log());  // a place that works
  GameProperty::Instance()->SetCoin(700, false);
  Step();
  EXPECT_FALSE(ToastShown());
  engine.prefs().Open(dir.path() / "blocker" / "data" / "prefs.json", engine.log());
  GameProperty::Instance()->SetCoin(600, false);
  Step();
  Step();
  EXPECT_TRUE(ToastShown());
}

}  // namespace
