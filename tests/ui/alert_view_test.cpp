// The message dialog: the one-button form, both confirm forms and their captions, actions
// that run before the dialog hides, and a button without an action.

#include <gtest/gtest.h>

#include <string>

#include "screens_scene.h"

namespace {

class AlertViewTest : public ScreensTest {
 protected:
  AlertView* alert = nullptr;
  void SetUp() override {
    ScreensTest::SetUp();
    // Read after the base SetUp, because the dialog is an object of the scene.
    alert = AlertView::Instance();
  }
  // The captions are read from the labels in the scene tree, so the tests see what the dialog
  // shows and not what was passed to it.
  std::string OkCaption() { return Text("Canvas/AlertView/ConfirmRootPanel/ConfirmOkButton/Label"); }
  std::string CancelCaption() { return Text("Canvas/AlertView/ConfirmRootPanel/ConfirmCancelButton/Label"); }
};

// Instance has to hand out the scene's own dialog although that object is inactive.
TEST_F(AlertViewTest, TheSceneDialogIsTheSingletonAndStartsHidden) {
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(&alert->gameObject(), Object("Canvas/AlertView"));
  EXPECT_FALSE(alert->IsActive());
}

TEST_F(AlertViewTest, ShowHasOneButtonThatRunsItsActionWhileTheDialogIsUp) {
  bool shownDuringAction = false;
  int runs = 0;
  // The action notes the dialog's state from inside, since by the time Click returns the dialog is
  // already hidden.
  alert->Show("Hello", [&] {
    ++runs;
    shownDuringAction = alert->IsActive();
  });
  EXPECT_TRUE(alert->IsActive());
  EXPECT_EQ(Text("Canvas/AlertView/TitleText"), "Hello");
  EXPECT_TRUE(Shown("Canvas/AlertView/OkRootPanel"));
  EXPECT_FALSE(Shown("Canvas/AlertView/ConfirmRootPanel"));

  ASSERT_TRUE(Click("Canvas/AlertView/OkRootPanel/OkButton"));
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(shownDuringAction);
  EXPECT_FALSE(alert->IsActive());
}

TEST_F(AlertViewTest, ConfirmCaptionsGivenThenDefaultAgain) {
  alert->Confirm("Leave?", "ok", nullptr, "back normal slot", nullptr);
  EXPECT_EQ(OkCaption(), "ok");
  EXPECT_EQ(CancelCaption(), "back normal slot");
  EXPECT_TRUE(Shown("Canvas/AlertView/ConfirmRootPanel"));
  EXPECT_FALSE(Shown("Canvas/AlertView/OkRootPanel"));

  // The shorter form follows without closing the dialog first. Both forms write the same labels,
  // so this one must put OK and CANCEL back or the captions of the last question would remain.
  alert->Confirm("Sure?", nullptr, nullptr);
  EXPECT_EQ(OkCaption(), "OK");
  EXPECT_EQ(CancelCaption(), "CANCEL");
  EXPECT_EQ(Text("Canvas/AlertView/TitleText"), "Sure?");
}

TEST_F(AlertViewTest, EachConfirmButtonRunsItsOwnActionThenHides) {
  for (const char* button : {"ConfirmOkButton", "ConfirmCancelButton"}) {
    SCOPED_TRACE(button);
    int ok = 0, cancel = 0;
    bool shownDuringAction = false;
    // Asked anew in each round, because the click of the round before has hidden the dialog.
    alert->Confirm(
        "Buy?",
        [&] {
          ++ok;
          shownDuringAction = alert->IsActive();
        },
        [&] {
          ++cancel;
          shownDuringAction = alert->IsActive();
        });
    ASSERT_TRUE(Click(std::string("Canvas/AlertView/ConfirmRootPanel/") + button));
    const bool okPressed = std::string(button) == "ConfirmOkButton";
    // Both counters are checked, so a button that ran the other's action, or both, fails.
    EXPECT_EQ(ok, okPressed ? 1 : 0);
    EXPECT_EQ(cancel, okPressed ? 0 : 1);
    EXPECT_TRUE(shownDuringAction);
    EXPECT_FALSE(alert->IsActive());
  }
}

// Either form takes nullptr for an action; the click then has nothing to run but must still hide
// the dialog.
TEST_F(AlertViewTest, AButtonWithoutAnActionOnlyCloses) {
  alert->Confirm("Buy?", nullptr, nullptr);
  ASSERT_TRUE(Click("Canvas/AlertView/ConfirmRootPanel/ConfirmOkButton"));
  EXPECT_FALSE(alert->IsActive());
  alert->Show("Note", nullptr);
  ASSERT_TRUE(Click("Canvas/AlertView/OkRootPanel/OkButton"));
  EXPECT_FALSE(alert->IsActive());
}

// An action that opens the next dialog replaces the stored one while it runs; the dialog then
// hides as its button says, and nothing is left half-destroyed.
TEST_F(AlertViewTest, AnActionThatOpensAnotherDialogIsSafe) {
  int second = 0;
  alert->Show("First", [&] { alert->Show("Second", [&] { ++second; }); });
  ASSERT_TRUE(Click("Canvas/AlertView/OkRootPanel/OkButton"));
  EXPECT_FALSE(alert->IsActive());
  EXPECT_EQ(Text("Canvas/AlertView/TitleText"), "Second");
  // Called directly, as the dialog is hidden by now. A count of 1 shows that the second action
  // replaced the first and was kept after the hide.
  alert->okButtonClicked();
  EXPECT_EQ(second, 1);
}

}  // namespace
