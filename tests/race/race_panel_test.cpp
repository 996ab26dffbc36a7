// The race in the whole game scene on the stepped clock: the prize size, the deal and the
// presentation, judging against the pivot, the payouts of each card, RACE, HOLD, losing,
// finishing, the closing and the auto-spin continuation, with the events of each.

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "analytics/GACenter.h"
#include "app/scene/game_scene.h"
#include "engine/ui/audio_source.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "platform/analytics/fake_analytics.h"
#include "race/RacePanel.h"
#include "slot/BigWinBanner.h"
#include "slot/FlotingCoin.h"
#include "slot/SlotMachine.h"
#include "support/game_scene_test.h"
#include "ui/MainPanel.h"

namespace {

// World positions pass through the canvas's fitted scale on the way back: equal to rounding.
void ExpectNear(engine::Vec3 actual, engine::Vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

constexpr double kFrame = engine::Clock::kFrameSeconds;
constexpr double kMargin = 4 * kFrame;      // a tween begins on the frame after it is made
constexpr double kPresent = 1.0 + kMargin;  // a card comes forward
constexpr double kReveal = 0.3 + kMargin;   // a card turns over
constexpr int kHighestFace = 8;             // nine faces by default

// Builds the whole game scene and plays races in it by pressing the panel's own buttons. The
// helpers form a chain: Open leaves the first card awaiting a guess, Guess or Win turns it over,
// and Race brings the next card forward. Each runs the clock long enough for its tween to end, so
// they must be called in that order; a test of what happens within a step clicks the button
// itself.
class RacePanelTest : public GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    sound = MakeSoundManager();
    scene = BuildGameScene(engine);
    race = scene.racePanel;
    machine = scene.slotMachine;
    Step();  // Start
    Step();  // the silent login with the fake's stored token uncovers the game
  }

  // Opens a race on a win of `pot` at the coin bet `bet`, as the RACE button does, with the
  // face-down cards fixed to `faces`, and waits until the first card awaits the guess.
  void Open(int pot, int bet, std::array<int, RacePanel::CARD_COUNT> faces) {
    // The win is written straight into the machine and its label, so no spin has to be played for
    // it.
    machine->score = pot;
    machine->betting = bet;
    scene.mainPanel->rewardLabel->text = std::to_string(pot);
    machine->bettingPanel->SetActive(true);
    machine->RaceButtonAction();
    ASSERT_TRUE(race->gameObject().activeSelf());
    // Opening deals faces of its own, so the wanted ones are put in afterwards, and before any
    // card is turned.
    for (int i = 0; i < RacePanel::CARD_COUNT; ++i) race->solutions[i] = faces[i];
    RunFor(kPresent);
  }
  // Looks below the race panel only, and gives null when there is no such object.
  engine::Button* ButtonNamed(const char* name) const {
    return race->gameObject().Find(name) ? race->gameObject().Find(name)->GetComponent<engine::Button>() : nullptr;
  }
  // Presses Up or Down and waits for the reveal.
  void Guess(bool bUp) {
    // A hidden button refuses the click, so this also fails when no card is awaiting a guess.
    ASSERT_TRUE(ButtonNamed(bUp ? "UpDownRoot/UpButton" : "UpDownRoot/DownButton")->Click());
    RunFor(kReveal);
  }
  void Race() {
    ASSERT_TRUE(ButtonNamed("RaceHoldRoot/RaceNextButton")->Click());
    RunFor(kPresent);
  }
  // Guesses right on the card in play (Up above the pivot, Down below it).
  void Win() { Guess(race->solutions[race->currentIndex] > RacePanel::PIVOT_FACE); }

  bool IsOpen() const { return race->gameObject().activeSelf(); }
  int Coins() const { return property->GetCoin(); }
  std::vector<std::string> Events() const { return analytics->EventNames(); }
  int CountEvent(const std::string& name) const {
    int n = 0;
    // Each comparison adds 0 or 1.
    for (const std::string& e : Events()) n += e == name;
    return n;
  }
  std::string LastSound() const {
    // Empty when nothing has been played yet.
    const auto& history = sound->soundAudioSource->history();
    return history.empty() ? "" : history.back();
  }
  // Follows currentIndex, so it names another card after Race.
  engine::Image* CardInPlay() const { return race->closeCards[race->currentIndex]; }

  GameProperty* property = GameProperty::Instance();
  SoundManager* sound = nullptr;
  GameScene scene;
  RacePanel* race = nullptr;
  SlotMachine* machine = nullptr;
};

TEST(RacePrize, TicketCountFollowsTheStakeInWholeDoublings) {
  const struct {
    int stake;
    int tickets;
  } cases[] = {
      // coin bets
      {8, 1},
      {16, 2},
      {32, 3},
      {64, 4},
      {128, 5},
      {256, 6},
      // coupon stakes 1 to 4, eight coins of bet each
      {8 * 1, 1},
      {8 * 2, 2},
      {8 * 3, 2},
      {8 * 4, 3},
      // between doublings the lower one counts
      {255, 5},
      {1 << 30, 28},
  };
  // One ticket for a stake of 8 and one more for each full doubling: 255 / 8 is 31, which holds
  // four doublings of 1, so 5 tickets; 2^30 / 8 is 2^27, so 28.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stake);
    EXPECT_EQ(RacePanel::TicketCount(c.stake), c.tickets);
  }
}

TEST_F(RacePanelTest, OpeningDealsAndBringsTheFirstCardForward) {
  machine->score = 64;
  machine->betting = 32;
  machine->bettingPanel->SetActive(true);
  engine::Image* first = race->closeCards[0];
  // Read before the race opens, because opening lifts the card out of its row and these are the
  // values it must return to.
  const engine::Vec3 rowPlace = first->transform().position();
  const engine::Vec3 rowScale = first->transform().localScale();
  machine->RaceButtonAction();

  EXPECT_FALSE(machine->bettingPanel->activeSelf());
  EXPECT_EQ(race->Score(), 64);
  EXPECT_EQ(race->scoreLabel->text, "64");
  EXPECT_EQ(race->currentIndex, 0);
  // A bet of 32 is 8 doubled twice, which gives 3 tickets.
  EXPECT_EQ(race->vipTicketLabel->text, "TICKET\n3");
  EXPECT_EQ(race->vvipTicketLabel->text, "TICKET\n3");
  EXPECT_EQ(race->numberCardSprites.size(), 9u);
  // The names count from 1 but the indices from 0, so face index 4, the pivot, shows
  // "cards/face_5".
  EXPECT_EQ(race->numberCardSprites.front(), "cards/face_1");
  for (const engine::Image* card : race->closeCards) EXPECT_EQ(card->sprite, "cards/back");
  for (const engine::Image* card : race->openCards) EXPECT_EQ(card->sprite.rfind("cards/face_", 0), 0u);
  // The deal is random, so just the range can be checked.
  for (int face : race->solutions) {
    EXPECT_GE(face, 0);
    EXPECT_LE(face, kHighestFace);
  }
  EXPECT_EQ(race->pendingSiblingIndex, 0);
  EXPECT_EQ(race->pendingPosition, rowPlace);
  EXPECT_EQ(race->pendingScale, rowScale);
  // The last sibling is drawn on top, so the card comes forward over the rest of the row.
  EXPECT_EQ(first->transform().GetSiblingIndex(), RacePanel::CARD_COUNT - 1);
  EXPECT_FALSE(race->resultLeftLabel->gameObject().activeSelf());
  EXPECT_FALSE(race->rootUpDown->activeSelf());
  EXPECT_FALSE(race->vipRoot->activeSelf());

  // The two waits bracket the one second the card needs: at 0.9 the buttons are still hidden, at
  // 1.1 they are there.
  RunFor(0.9);
  EXPECT_FALSE(race->rootUpDown->activeSelf());  // still coming forward
  RunFor(0.2);
  EXPECT_TRUE(race->rootUpDown->activeSelf());
  EXPECT_FALSE(race->rootRaceHold->activeSelf());
  EXPECT_EQ(first->transform().localPosition(), (engine::Vec3{0, 150, 0}));
  EXPECT_EQ(first->transform().localScale(), (engine::Vec3{1, 1, 1}));
  EXPECT_EQ(first->color, engine::Color::White());
  // All but the card in play are dimmed, the open cards included.
  EXPECT_FLOAT_EQ(race->closeCards[1]->color.a, 0.15f);
  EXPECT_FLOAT_EQ(race->openCards[0]->color.a, 0.15f);
  EXPECT_EQ(CountEvent("GAME_race_start"), 1);
}

TEST_F(RacePanelTest, JudgingAgainstThePivot) {
  // Covers the pivot, both of its neighbours and both ends of the range. A draw leaves the pot of
  // 10 as it is, a win doubles it to 20 and a loss empties it.
  const struct {
    int face;
    bool bUp;
    const char* outcome;
    const char* sound;
    int pot;
    int raceWins;
  } cases[] = {
      {4, true, "DRAW", "drawClip", 10, 0},          {4, false, "DRAW", "drawClip", 10, 0},
      {0, false, "WIN", "winClip", 20, 1},           {0, true, "LOSE", "loseClip", 0, 0},
      {kHighestFace, true, "WIN", "winClip", 20, 1}, {kHighestFace, false, "LOSE", "loseClip", 0, 0},
      {3, true, "LOSE", "loseClip", 0, 0},           {5, true, "WIN", "winClip", 20, 1},
      {5, false, "LOSE", "loseClip", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.face) + (c.bUp ? " up" : " down"));
    // The count runs on from case to case, so each case compares the difference.
    const int raceWinsBefore = property->GetRaceWinCount();
    Open(10, 8, {c.face, 0, 0, 0, 0});
    Guess(c.bUp);
    EXPECT_EQ(race->resultLeftLabel->text, c.outcome);
    EXPECT_EQ(race->resultRightLabel->text, c.outcome);
    EXPECT_TRUE(race->resultLeftLabel->gameObject().activeSelf());
    EXPECT_TRUE(race->resultRightLabel->gameObject().activeSelf());
    EXPECT_EQ(LastSound(), c.sound);
    EXPECT_EQ(race->Score(), c.pot);
    EXPECT_EQ(property->GetRaceWinCount() - raceWinsBefore, c.raceWins);
    EXPECT_EQ(race->closeCards[0]->sprite, race->numberCardSprites[c.face]);
    // The turn must end with the card flat again, or its face would be drawn at an angle.
    EXPECT_EQ(race->closeCards[0]->transform().eulerAngles(), (engine::Vec3{0, 0, 0}));

    const std::string outcome = c.outcome;
    const engine::Color tint = outcome == "WIN"    ? RacePanel::WIN_TINT
                               : outcome == "LOSE" ? RacePanel::LOSE_TINT
                                                   : engine::Color::White();
    EXPECT_EQ(race->closeCards[0]->color, tint);
    // After a draw the race may go on or be held, just as after a win.
    EXPECT_EQ(race->rootRaceHold->activeSelf(), outcome != "LOSE");
    // Score() holds the new pot at once, while the label takes half a second to count up to it.
    RunFor(0.5 + kMargin);
    EXPECT_EQ(race->scoreLabel->text, std::to_string(c.pot));  // counted up, or at once on a loss

    // Close the race for the next case: HOLD after a win or a draw, the timer after a loss.
    if (IsOpen()) ButtonNamed("RaceHoldRoot/RaceHoldButton")->Click();
    // Enough for either ending: holding takes half a second, a loss one second from the reveal.
    RunFor(1.0 + kMargin);
    EXPECT_FALSE(IsOpen());
  }
}

TEST_F(RacePanelTest, TheTurnTakesThreeTenthsOfASecondWithTheButtonsHidden) {
  Open(10, 8, {7, 0, 0, 0, 0});
  ButtonNamed("UpDownRoot/UpButton")->Click();
  EXPECT_FALSE(race->rootUpDown->activeSelf());
  // The first click hid the buttons, and a hidden button refuses to be clicked.
  EXPECT_FALSE(ButtonNamed("UpDownRoot/UpButton")->Click());  // a second guess is not possible
  // One frame short of the full turn the back still shows, so the result is not given away early.
  RunFor(0.3 - kFrame);
  EXPECT_EQ(race->closeCards[0]->sprite, "cards/back");
  RunFor(2 * kMargin);
  EXPECT_EQ(race->closeCards[0]->sprite, race->numberCardSprites[7]);
  EXPECT_EQ(race->Score(), 20);
}

TEST_F(RacePanelTest, WinningAllFiveCardsPaysCouponsAndTheDoubledPot) {
  // The faces lie below and above the pivot in turn, so Win presses Down, Up, Down, Up, Down and
  // both buttons are used.
  Open(64, 32, {0, 8, 1, 7, 2});
  const int coins = Coins();
  // Three wins take the pot from 64 to 512; the fourth makes it 1024 and the fifth 2048.
  for (int card = 0; card < 3; ++card) {
    Win();
    Race();
  }
  EXPECT_TRUE(race->vipRoot->activeSelf());  // the fourth card's badge
  EXPECT_FALSE(race->vvipRoot->activeSelf());
  Win();
  EXPECT_FALSE(race->vipRoot->activeSelf());
  // The bet of 32 is worth 3 tickets, paid as soon as the fourth card is won and before the race
  // is over.
  EXPECT_EQ(property->GetVipCoupon(), 3);
  EXPECT_EQ(CountEvent("GAME_vip_reward"), 1);
  EXPECT_EQ(race->Score(), 1024);
  Race();
  EXPECT_TRUE(race->vvipRoot->activeSelf());
  Win();

  EXPECT_EQ(property->GetVVipCoupon(), 3);
  // The coins are in the wallet at the reveal; the counting down that follows is for show.
  EXPECT_EQ(Coins(), coins + 2048);
  EXPECT_EQ(property->GetRaceWinCount(), 5);
  EXPECT_EQ(CountEvent("GAME_vvip_reward"), 1);
  EXPECT_FALSE(race->rootRaceHold->activeSelf());  // the race ends by itself
  // Five cards survived: a big win's moment, its coins flying to the wallet.
  ASSERT_NE(machine->bigWinBanner, nullptr);
  EXPECT_TRUE(machine->bigWinBanner->banner->activeInHierarchy());
  EXPECT_EQ(machine->bigWinBanner->titleLabel->text, "RACE WON");
  EXPECT_EQ(machine->bigWinBanner->prizeLabel->text, "+3 VIP  +3 VVIP coupons") << "the banner says what else was won";
  EXPECT_TRUE(machine->bigWinBanner->prizeLabel->gameObject().activeInHierarchy());
  EXPECT_EQ(scene.canvas->GetComponentsInChildren<FlotingCoin>().size(),
            static_cast<std::size_t>(BigWinBanner::BURST_COINS));
  // The coins fly under the banner: it is drawn after every one of them.
  const engine::GameObject& moment = machine->bigWinBanner->gameObject();
  EXPECT_EQ(moment.parent()->child(moment.parent()->childCount() - 1), &moment) << "the coin burst hides the banner";
  RunFor(0.5 + kMargin);
  EXPECT_EQ(race->scoreLabel->text, "0");
  EXPECT_EQ(CardInPlay()->color, engine::Color::White());
  EXPECT_TRUE(IsOpen());
  // Together with the wait above this passes one second, when the panel closes by itself.
  RunFor(0.5);
  EXPECT_FALSE(IsOpen());

  const std::vector<std::string> expected = {"GAME_race_1", "GAME_race_2", "GAME_race_3", "GAME_race_4"};
  std::vector<std::string> races;
  // GAME_race_start shares the prefix and has to be left out. Five cards need four presses of
  // RACE, so there is no fifth event.
  for (const std::string& e : Events())
    if (e.rfind("GAME_race_", 0) == 0 && e != "GAME_race_start") races.push_back(e);
  EXPECT_EQ(races, expected);
  // Checked again after closing, so a second payment on the way out would be noticed.
  EXPECT_EQ(Coins(), coins + 2048);
}

TEST_F(RacePanelTest, DrawOnTheLastCardPaysThePotUndoubled) {
  // Face 4 is the pivot, so every guess is a draw, whichever button is pressed.
  Open(16, 8, {4, 4, 4, 4, 4});
  const int coins = Coins();
  for (int card = 0; card < 4; ++card) {
    Guess(true);
    Race();
  }
  Guess(false);
  EXPECT_EQ(race->resultLeftLabel->text, "DRAW");
  EXPECT_EQ(Coins(), coins + 16);
  // A draw survives the card, so the fourth and fifth cards still pay their coupons: one each at a
  // bet of 8.
  EXPECT_EQ(property->GetVipCoupon(), 1);
  EXPECT_EQ(property->GetVVipCoupon(), 1);
  // Draws are not counted as won cards.
  EXPECT_EQ(property->GetRaceWinCount(), 0);
}

TEST_F(RacePanelTest, HoldBanksThePotOnceAndCloses) {
  // Two wins take the pot from 16 to 32 to 64, with the hold on the second card.
  Open(16, 8, {0, 8, 0, 0, 0});
  const int coins = Coins();
  Win();
  Race();
  Win();
  engine::Button* hold = ButtonNamed("RaceHoldRoot/RaceHoldButton");
  ASSERT_TRUE(hold->Click());
  // The result is not checked, because what matters is that a second click pays nothing more.
  hold->Click();
  ButtonNamed("RaceHoldRoot/RaceNextButton")->Click();  // RACE while banking: ignored
  EXPECT_EQ(Coins(), coins + 64);
  // The number is the index of the card in play, counted from 0, so holding on the second card
  // reports 1.
  EXPECT_EQ(CountEvent("GAME_hold_1"), 1);
  EXPECT_EQ(CountEvent("GAME_race_2"), 0);
  EXPECT_EQ(race->currentIndex, 1);

  RunFor(0.25);
  EXPECT_TRUE(IsOpen());  // the pot counts down first
  RunFor(0.25 + kMargin);
  EXPECT_FALSE(IsOpen());
  EXPECT_EQ(race->scoreLabel->text, "0");
  // The count down on the label must not pay the pot a second time.
  EXPECT_EQ(Coins(), coins + 64);
  EXPECT_EQ(scene.mainPanel->rewardLabel->text, "");
}

TEST_F(RacePanelTest, HoldOnAPotOfNothingClosesAtOnce) {
  Open(0, 8, {4, 0, 0, 0, 0});
  Guess(true);  // a draw keeps the pot of 0
  // Called directly and followed by no frame: with nothing to count down, the panel has to close
  // within the call.
  race->HoldAction();
  EXPECT_FALSE(IsOpen());
  EXPECT_EQ(CountEvent("GAME_hold_0"), 1);
}

TEST_F(RacePanelTest, LosingTheFifthCardKeepsTheVipCouponsAndPaysNoCoins) {
  // Four wins take the pot from 8 to 128, all of which the fifth card then loses.
  Open(8, 8, {0, 0, 0, 0, 0});
  const int coins = Coins();
  for (int card = 0; card < 4; ++card) {
    Win();
    Race();
  }
  EXPECT_EQ(property->GetVipCoupon(), 1);
  // Face 0 is below the pivot, so Up is the wrong guess.
  Guess(true);
  EXPECT_EQ(race->resultLeftLabel->text, "LOSE");
  EXPECT_EQ(race->Score(), 0);
  EXPECT_EQ(race->scoreLabel->text, "0");
  EXPECT_EQ(CardInPlay()->color, RacePanel::LOSE_TINT);
  EXPECT_FALSE(race->rootRaceHold->activeSelf());
  // The lost card stays in view for about a second before the panel closes; the two waits bracket
  // that moment.
  RunFor(0.9);
  EXPECT_TRUE(IsOpen());
  RunFor(0.2);
  EXPECT_FALSE(IsOpen());
  // The red must be gone after closing, or the next race would open with a tinted card.
  EXPECT_EQ(CardInPlay()->color, engine::Color::White());
  EXPECT_EQ(Coins(), coins);
  // The coupon was paid on the fourth card and a later loss does not take it back.
  EXPECT_EQ(property->GetVipCoupon(), 1);
  EXPECT_EQ(property->GetVVipCoupon(), 0);
  EXPECT_EQ(CountEvent("GAME_vvip_reward"), 0);
}

TEST_F(RacePanelTest, CouponModesShowNoBadgesButPayCouponsByTheCouponStake) {
  // Set before opening, so the panel sees the coupon mode when it sets itself up.
  machine->gameType = SlotMachine::GAME_TYPE::VIP;
  // A coupon stake of 3 counts as a bet of 24, which is 8 doubled once but not twice, so 2
  // tickets.
  Open(24, 8 * 3, {0, 0, 0, 0, 0});
  EXPECT_EQ(race->vipTicketLabel->text, "TICKET\n2");
  for (int card = 0; card < 4; ++card) {
    EXPECT_FALSE(race->vipRoot->activeSelf());
    EXPECT_FALSE(race->vvipRoot->activeSelf());
    Win();
    Race();
  }
  EXPECT_FALSE(race->vvipRoot->activeSelf());
  Win();
  EXPECT_EQ(property->GetVipCoupon(), 2);
  EXPECT_EQ(property->GetVVipCoupon(), 2);
}

TEST_F(RacePanelTest, RaceReturnsThePlayedCardFaceUpAndDimmed) {
  Open(10, 8, {6, 0, 0, 0, 0});
  engine::Image* first = race->closeCards[0];
  const engine::Vec3 place = race->pendingPosition;
  const engine::Vec3 scale = race->pendingScale;
  Win();
  // Clicked without the Race helper, so the checks below see the state before a single frame has
  // run.
  ButtonNamed("RaceHoldRoot/RaceNextButton")->Click();
  EXPECT_EQ(CountEvent("GAME_race_1"), 1);
  EXPECT_EQ(race->currentIndex, 1);
  ExpectNear(first->transform().position(), place);
  EXPECT_EQ(first->transform().localScale(), scale);
  EXPECT_EQ(first->transform().GetSiblingIndex(), 0);
  EXPECT_EQ(first->sprite, race->numberCardSprites[6]);
  // The tint is taken off at once, while the dimming comes in with the next card, as the alpha
  // after the wait shows.
  EXPECT_EQ(first->color, engine::Color::White());
  EXPECT_FALSE(race->resultLeftLabel->gameObject().activeSelf());
  EXPECT_FALSE(race->rootRaceHold->activeSelf());
  RunFor(kPresent);
  EXPECT_FLOAT_EQ(first->color.a, 0.15f);
  EXPECT_EQ(race->closeCards[1]->color, engine::Color::White());
  EXPECT_EQ(race->closeCards[1]->transform().GetSiblingIndex(), RacePanel::CARD_COUNT - 1);
}

TEST_F(RacePanelTest, ClosingRestoresTheRowAndTheMainPanelsWinLabel) {
  Open(10, 8, {0, 0, 0, 0, 0});
  engine::Image* first = race->closeCards[0];
  const engine::Vec3 place = race->pendingPosition;
  // Skips HOLD and the timer, so the clean-up must hang on the panel being switched off and not on
  // one of the usual endings.
  race->gameObject().SetActive(false);  // closed mid-race, whatever the reason
  ExpectNear(first->transform().position(), place);
  EXPECT_EQ(first->transform().GetSiblingIndex(), 0);
  EXPECT_EQ(scene.mainPanel->rewardLabel->text, "");
  for (const engine::Image* card : race->closeCards) EXPECT_EQ(card->color, engine::Color::White());
  for (const engine::Image* card : race->openCards) EXPECT_EQ(card->color, engine::Color::White());
}

TEST_F(RacePanelTest, AutoSpinGoesOnWhenTheRaceEndsWhateverTheEnding) {
  // Every face is 0, so Win presses Down and the single Guess(true) of the last case loses.
  const struct {
    const char* ending;
    std::array<int, RacePanel::CARD_COUNT> faces;
    int cardsWon;
    bool bHold;
  } cases[] = {
      {"held", {0, 0, 0, 0, 0}, 1, true},
      {"finished", {0, 0, 0, 0, 0}, 5, false},
      {"lost", {0, 0, 0, 0, 0}, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ending);
    // The flag is static and outlives this scene, so each case sets it and clears it again.
    SlotMachine::bAuto = true;
    Open(10, 8, c.faces);
    for (int card = 0; card < c.cardsWon; ++card) {
      Win();
      // No RACE after the last win: the hold needs its card still in play, and the fifth card ends
      // the race by itself.
      if (card < c.cardsWon - 1) Race();
    }
    if (c.bHold) race->HoldAction();
    if (c.cardsWon == 0) Guess(true);
    const int spins = property->GetSpinCount();
    RunFor(1.0 + kMargin);
    EXPECT_FALSE(IsOpen());
    // Exactly one more spin: the ending must start the next one, and not twice.
    EXPECT_EQ(property->GetSpinCount(), spins + 1);
    // Cleared while that spin is still running, so that no further one follows it into the next
    // case.
    SlotMachine::bAuto = false;
    RunFor(SlotMachine::MaxRouletteTime + 1.0);  // let that spin end
    machine->bettingPanel->SetActive(false);
    MainPanel::bClickHod = false;
  }
}

TEST_F(RacePanelTest, ADoubledPotStopsAtTheLargest32BitValue) {
  // This is 1073741824; doubled it would be 2147483648, one more than the type can hold.
  const int big = std::numeric_limits<std::int32_t>::max() / 2 + 1;
  Open(big, 8, {0, 0, 0, 0, 0});
  Win();
  EXPECT_EQ(race->Score(), std::numeric_limits<std::int32_t>::max());
  Race();
  Win();
  // Winning again at the limit must neither wrap round nor lower the pot.
  EXPECT_EQ(race->Score(), std::numeric_limits<std::int32_t>::max());
  // The wallet is emptied first, so the full pot fits in it and the sum can be compared exactly.
  property->SetCoin(0, false);
  race->HoldAction();
  EXPECT_EQ(Coins(), std::numeric_limits<std::int32_t>::max());
}

}  // namespace
