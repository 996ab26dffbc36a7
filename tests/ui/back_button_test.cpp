// The back key in the game scene: the panel opened last closes first, the exit panel opens on
// an empty stack unless a blocker is registered, and nothing happens while a dialog is up.
// Also the stack's own operations and the back-aware singleton base.

#include <gtest/gtest.h>

#include <string>

#include "account/ExitPanel.h"
#include "screens_scene.h"
#include "store/IapPanel.h"
#include "ui/BackButtonSupportSingleton.h"

namespace {

using BackButtonTest = ScreensTest;

BackButtonController* Controller() { return BackButtonController::Instance(); }

TEST_F(BackButtonTest, ClosesTheLatestPanelThenOpensAndClosesTheExitPanel) {
  Object("Canvas/PromotionPanel")->SetActive(true);
  hub->I_ShowIapPanel();
  ASSERT_EQ(Controller()->backStack.size(), 2u);

  PressBack();
  EXPECT_FALSE(Shown("Canvas/IapPanel"));
  EXPECT_TRUE(Shown("Canvas/PromotionPanel"));
  EXPECT_TRUE(Logged("back stack count -->2"));

  PressBack();
  EXPECT_FALSE(Shown("Canvas/PromotionPanel"));
  EXPECT_TRUE(Controller()->backStack.empty());

  PressBack();
  EXPECT_TRUE(Shown("Canvas/ExitPanel"));
  EXPECT_TRUE(Logged("back stack count -->0"));
  ASSERT_EQ(Controller()->backStack.size(), 1u);
  EXPECT_EQ(Controller()->backStack.back(), hub->exitPanel);

  PressBack();
  EXPECT_FALSE(Shown("Canvas/ExitPanel"));
  EXPECT_TRUE(Controller()->backStack.empty());
}

TEST_F(BackButtonTest, NothingWhileTheDialogIsUpThenActsAgain) {
  property->SetVipCoupon(0, false);
  ASSERT_TRUE(Click("Canvas/MainPanel/SpinPanel/VipSlotButton"));
  ASSERT_TRUE(Click("Canvas/VipSelectPanel/EnterVIPButton"));  // the shortage dialog
  ASSERT_TRUE(AlertView::Instance()->IsActive());

  PressBack();
  EXPECT_TRUE(Shown("Canvas/VipSelectPanel"));
  EXPECT_TRUE(Shown("Canvas/AlertView"));
  EXPECT_FALSE(Logged("back stack count -->"));

  ASSERT_TRUE(Click("Canvas/AlertView/ConfirmRootPanel/ConfirmCancelButton"));
  PressBack();
  EXPECT_FALSE(Shown("Canvas/VipSelectPanel"));
  EXPECT_TRUE(Shown("Canvas/MainPanel/SpinPanel"));  // the chooser shows it again as it closes
}

TEST_F(BackButtonTest, ExitBlockers) {
  const struct {
    const char* name;
    int adds, removes;
    bool exitOpens;
  } cases[] = {
      {"no blocker", 0, 0, true},
      {"one blocker", 1, 0, false},
      {"added twice, removed once", 2, 1, true},
      {"removed without being added", 0, 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (int i = 0; i < c.adds; ++i) Controller()->AddBlockExitList("tutorial");
    for (int i = 0; i < c.removes; ++i) Controller()->RemoveBlockExitList("tutorial");

    engine.input().PressKey(engine::Key::Escape);
    EXPECT_TRUE(Controller()->Tick());  // pressed on an empty stack, opened or not
    EXPECT_EQ(hub->exitPanel->gameObject().activeSelf(), c.exitOpens);

    engine.input().EndFrame();  // the press is forgotten before the hub's next tick
    hub->exitPanel->gameObject().SetActive(false);
    Controller()->RemoveBlockExitList("tutorial");
  }
}

TEST_F(BackButtonTest, TickIsFalseWithoutAPressAndWhenAPanelCloses) {
  EXPECT_FALSE(Controller()->Tick());
  hub->I_ShowIapPanel();
  engine.input().PressKey(engine::Key::Escape);
  EXPECT_FALSE(Controller()->Tick());
  EXPECT_FALSE(hub->iapPanel->gameObject().activeSelf());
  engine.input().EndFrame();
}

// A panel closed by its own button while a later one is open takes its own entry.
TEST_F(BackButtonTest, APanelClosedOutOfOrderLeavesNoEntryBehind) {
  hub->I_ShowIapPanel();
  Object("Canvas/PromotionPanel")->SetActive(true);
  ASSERT_TRUE(Click("Canvas/IapPanel/CloseButton"));
  ASSERT_EQ(Controller()->backStack.size(), 1u);

  PressBack();
  EXPECT_FALSE(Shown("Canvas/PromotionPanel"));
  PressBack();
  EXPECT_TRUE(Shown("Canvas/ExitPanel"));
}

TEST_F(BackButtonTest, CloseButtonsHideThePlaceholderPanels) {
  for (const char* panel : {"Canvas/IapPanel", "Canvas/ExitPanel", "Canvas/PromotionPanel"}) {
    SCOPED_TRACE(panel);
    Object(panel)->SetActive(true);
    ASSERT_TRUE(Click(std::string(panel) + "/CloseButton"));
    EXPECT_FALSE(Shown(panel));
    EXPECT_TRUE(Controller()->backStack.empty());
  }
}

// A handler of its own: the controller calls it and leaves the entry to it.
struct RecordingHandler : BackButtonInterface {
  int calls = 0;
  void BackAction() override { ++calls; }
};

TEST_F(BackButtonTest, TheTopHandlerIsCalledAndKept) {
  RecordingHandler below, top;
  Controller()->Push(&below);
  Controller()->Push(&top);
  PressBack();
  EXPECT_EQ(top.calls, 1);
  EXPECT_EQ(below.calls, 0);
  EXPECT_EQ(Controller()->backStack.size(), 2u);

  Controller()->Pop();  // the top, whichever it is
  ASSERT_EQ(Controller()->backStack.size(), 1u);
  EXPECT_EQ(Controller()->backStack.back(), &below);
  Controller()->Pop();
  Controller()->Pop();  // on an empty stack: nothing
  EXPECT_TRUE(Controller()->backStack.empty());
}

// --- the back-aware singleton base: each test has its own type, since the statics are per type ---

class MadeNotice : public BackButtonSupportSingleton<MadeNotice> {
  ENGINE_COMPONENT(MadeNotice)
};
class FoundNotice : public BackButtonSupportSingleton<FoundNotice> {
  ENGINE_COMPONENT(FoundNotice)
};
class QuitNotice : public BackButtonSupportSingleton<QuitNotice> {
  ENGINE_COMPONENT(QuitNotice)
};

TEST_F(BackButtonTest, SingletonMadeAsAnEmptyObjectThatSurvivesLoads) {
  MadeNotice* made = MadeNotice::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->gameObject().name(), "(singleton) MadeNotice");
  EXPECT_TRUE(made->gameObject().persistent());
  EXPECT_EQ(MadeNotice::Instance(), made);
  ASSERT_FALSE(Controller()->backStack.empty());  // shown, so on the stack
  EXPECT_EQ(Controller()->backStack.back(), made);
}

TEST_F(BackButtonTest, SingletonFoundInTheSceneKeepsItsName) {
  auto* found = MakeObject("Notice")->AddComponent<FoundNotice>();
  EXPECT_EQ(FoundNotice::Instance(), found);
  EXPECT_EQ(found->gameObject().name(), "Notice");
  EXPECT_FALSE(found->gameObject().persistent());
}

TEST_F(BackButtonTest, SingletonAfterQuitGivesNullWithoutSearching) {
  MakeObject("Notice")->AddComponent<QuitNotice>();  // hears the quit; never read through Instance
  engine.Quit();
  const auto before = engine.scene().AllObjects().size();
  EXPECT_EQ(QuitNotice::Instance(), nullptr);  // not even the one in the scene
  EXPECT_EQ(engine.scene().AllObjects().size(), before);
}

}  // namespace
