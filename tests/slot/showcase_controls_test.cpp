// The showcase's line and bet steppers: their bounds, the buttons they switch off and on, the
// total and the pay-line buttons that follow the line count.

#include <string>

#include "showcase_scene.h"

namespace {

TEST_F(ShowcaseTest, OpensWithNineteenLinesAtAHundredAndTheLowerBoundsShut) {
  EXPECT_EQ(Text("LinesText"), "19");
  EXPECT_EQ(Text("BetText"), "100");
  EXPECT_EQ(Text("TotalBetText"), "1900");
  EXPECT_EQ(Text("SpinText"), "SPIN");
  EXPECT_EQ(Text("TipText"), "hold for auto");
  EXPECT_TRUE(Interactable("Line19"));
  EXPECT_FALSE(Interactable("Line20"));
  EXPECT_FALSE(Interactable("BetMinus"));
  EXPECT_TRUE(Interactable("BetPlus"));
}

// The two tables below call the steppers through member function pointers. GCC 12 built with
// -fsanitize=vptr gets such a call on a field of the fixture's base class wrong (the check
// reads a temporary it never set, then reports an "invalid vptr" or crashes); the code is
// sound, and the sanitizer build uses clang, which checks it cleanly. See docs/fuzzing.md.
TEST_F(ShowcaseTest, BetStepsStopAtTheirTwoUpperBounds) {
  using Step = void (GameController::*)();
  const struct {
    int bet;
    Step step;
    int expected;
    bool plus, minus;  // interactable afterwards
  } cases[] = {
      {1400, &GameController::BetPlusClick, 1500, false, true},
      {1500, &GameController::BetPlusClick, 1500, false, true},
      {1500, &GameController::BetMinusClick, 1000, true, true},  // minus caps at 1000
      {1200, &GameController::BetMinusClick, 1000, true, true},
      {1100, &GameController::BetMinusClick, 1000, true, true},
      {200, &GameController::BetMinusClick, 100, true, false},
      {100, &GameController::BetMinusClick, 100, true, false},
      {100, &GameController::BetPlusClick, 200, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("bet " + std::to_string(c.bet) + " to " + std::to_string(c.expected));
    game->_bet = c.bet;
    (game->*c.step)();
    EXPECT_EQ(game->_bet, c.expected);
    EXPECT_EQ(Text("BetText"), std::to_string(c.expected));
    EXPECT_EQ(Text("TotalBetText"), std::to_string(19 * c.expected));
    EXPECT_EQ(Interactable("BetPlus"), c.plus);
    EXPECT_EQ(Interactable("BetMinus"), c.minus);
  }
}

TEST_F(ShowcaseTest, LineStepsStopAtOneAndTwentyFiveAndGateThePayLines) {
  using Step = void (GameController::*)();
  const struct {
    int lines;
    Step step;
    int expected;
    bool plus, minus;
  } cases[] = {
      {24, &GameController::LinePlusClick, 25, false, true}, {25, &GameController::LinePlusClick, 25, false, true},
      {25, &GameController::LineMinusClick, 24, true, true}, {2, &GameController::LineMinusClick, 1, true, false},
      {1, &GameController::LineMinusClick, 1, true, false},
  };
  game->_bet = 300;
  for (const auto& c : cases) {
    SCOPED_TRACE("lines " + std::to_string(c.lines) + " to " + std::to_string(c.expected));
    game->_lines = c.lines;
    (game->*c.step)();
    EXPECT_EQ(Text("LinesText"), std::to_string(c.expected));
    EXPECT_EQ(Text("TotalBetText"), std::to_string(300 * c.expected));
    EXPECT_EQ(Interactable("LinesPlus"), c.plus);
    EXPECT_EQ(Interactable("LinesMinus"), c.minus);
    for (int line = 1; line <= GameController::kMaxLines; ++line)
      ASSERT_EQ(Interactable(("Line" + std::to_string(line)).c_str()), line <= c.expected) << "line " << line;
  }
}

TEST_F(ShowcaseTest, StepperButtonsAreBoundAndShutButtonsDoNothing) {
  for (int i = 0; i < 10; ++i) Find("LinesPlus")->GetComponent<engine::Button>()->Click();
  EXPECT_EQ(Text("LinesText"), "25");
  EXPECT_EQ(Text("TotalBetText"), "2500");
  Find("BetPlus")->GetComponent<engine::Button>()->Click();
  EXPECT_EQ(Text("TotalBetText"), "5000");
  Find("BetMinus")->GetComponent<engine::Button>()->Click();
  Find("BetMinus")->GetComponent<engine::Button>()->Click();  // shut at 100: ignored
  EXPECT_EQ(Text("BetText"), "100");
  EXPECT_FALSE(Interactable("BetMinus"));
}

}  // namespace
