// The nickname field with the longest nickname it takes: the text shrinks to stay whole in the
// field instead of losing its start on the left; Ctrl+A marks it, and typing replaces it.
#if BERRIMAX_HAS_SDL

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/input_field.h"
#include "game_screenshot.h"

namespace {

class NicknameField : public GameScreenshot {
 protected:
  void SetUp() override {
    GameScreenshot::SetUp();
    BuildAt(540, 960);
    engine.scene().Find("Canvas/LoginPanel")->SetActive(true);
    engine.scene().Find("Canvas/LoginPanel/LoginButtonsRoot")->SetActive(false);
    engine.scene().Find("Canvas/LoginPanel/NickNameRoot")->SetActive(true);
    field = engine.scene().Find("NicknameField")->GetComponent<engine::InputField>();
    Step();
  }
  engine::InputField* field = nullptr;
};

TEST_F(NicknameField, TheLongestNicknameIsDrawnWholeInsideTheField) {
  field->SetText(std::string(20, 'W'));
  const Frame shown = Draw();
  field->SetEnabled(false);
  const Frame hidden = Draw();
  field->SetEnabled(true);
  const Box box = ScreenBox(field->gameObject(), 0);
  // The field keeps a margin inside its left edge: text drawn there was cut off.
  const int pad = (box.bottom - box.top) / 5;
  const Box margin{box.left, box.top, box.left + pad - 1, box.bottom};
  EXPECT_EQ(Difference(shown, hidden, margin).inside, 0) << "the start of the text is cut off";
  EXPECT_GT(Difference(shown, hidden, box).inside, 0);
  EXPECT_EQ(Difference(shown, hidden, box).outside, 0);
}

TEST_F(NicknameField, SelectAllMarksTheTextAndTypingReplacesIt) {
  field->SetText("Annie");
  const Frame plain = Draw();
  ASSERT_TRUE(field->SelectAll());
  EXPECT_NE(Draw(), plain) << "the marked text looks marked";
  field->Type("Bo");
  EXPECT_EQ(field->text(), "Bo");
  EXPECT_FALSE(field->allSelected());
  ASSERT_TRUE(field->SelectAll());
  field->Backspace();
  EXPECT_EQ(field->text(), "");
}

}  // namespace

#endif  // BERRIMAX_HAS_SDL
