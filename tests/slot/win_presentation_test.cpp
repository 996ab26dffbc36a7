// What the player sees around a win: the drawn pay lines and the flying coin icons.

#include <gtest/gtest.h>

#include "engine/ui/audio_source.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/line_renderer.h"
#include "slot/BigWinBanner.h"
#include "slot/FlotingCoin.h"
#include "slot_scene.h"

namespace {

using LINE_TYPE = SlotMachine::LINE_TYPE;
using GAME_TYPE = SlotMachine::GAME_TYPE;

// Adds to the slot scene a way to look at the coin icons on the canvas; the tests of the win's
// moment build on it as well.
class WinPresentationTest : public SlotSceneTest {
 protected:
  // Searches the canvas anew at each call, so the result follows icons that come and go. A vector
  // kept from an earlier call holds plain pointers, which must not be used once their icons are
  // destroyed.
  std::vector<FlotingCoin*> FlyingIcons() const { return scene.canvas->GetComponentsInChildren<FlotingCoin>(); }
};

float Distance(engine::Vec3 a, engine::Vec3 b) { return (a - b).Length(); }

// Compares each axis by itself, so a failure shows which one is off, and allows 1e-4 for float
// rounding in sums such as 1.7 + 0.82.
void ExpectNear(engine::Vec3 actual, engine::Vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// The machine is centred at (0, 1.5) with cells 1.7 apart, so columns lie at x -1.7, 0, 1.7
// and rows at y 3.2, 1.5, -0.2; lines reach HalfSlotSize (0.82) past the outer cells.
TEST_F(WinPresentationTest, LinesRunThroughTheirCellsToTheOuterEdgesAndCorners) {
  // The first point is compared with the renderer's point 0, so direction counts: rows run left to
  // right, columns top to bottom, and RT_CROSS starts at the right. A row's end moves out in x
  // alone (1.7 + 0.82 = 2.52); a diagonal's corner moves in y too (3.2 + 0.82 = 4.02).
  const struct {
    LINE_TYPE line;
    engine::Vec3 first, second;
  } cases[] = {
      {LINE_TYPE::TOP_HORIZONTAL, {-2.52f, 3.2f, 0}, {2.52f, 3.2f, 0}},
      {LINE_TYPE::MID_HORIZONTAL, {-2.52f, 1.5f, 0}, {2.52f, 1.5f, 0}},
      {LINE_TYPE::BTM_HORIZONTAL, {-2.52f, -0.2f, 0}, {2.52f, -0.2f, 0}},
      {LINE_TYPE::LEFT_VERTICAL, {-1.7f, 4.02f, 0}, {-1.7f, -1.02f, 0}},
      {LINE_TYPE::MDI_VERTICAL, {0, 4.02f, 0}, {0, -1.02f, 0}},
      {LINE_TYPE::RIGHT_VERTICAL, {1.7f, 4.02f, 0}, {1.7f, -1.02f, 0}},
      {LINE_TYPE::LT_CROSS, {-2.52f, 4.02f, 0}, {2.52f, -1.02f, 0}},
      {LINE_TYPE::RT_CROSS, {2.52f, 4.02f, 0}, {-2.52f, -1.02f, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.line));
    machine->DrawSlotLine(c.line);
    // Each call adds a child at the end of the root and earlier lines stay, so the last child is
    // the line just drawn.
    engine::GameObject* drawn = machine->slotLineRoot->child(machine->slotLineRoot->childCount() - 1);
    ASSERT_TRUE(drawn->activeInHierarchy());
    const auto* renderer = drawn->GetComponent<engine::LineRenderer>();
    ASSERT_NE(renderer, nullptr);
    ASSERT_EQ(renderer->positionCount(), 2);
    EXPECT_TRUE(renderer->useWorldSpace);
    ExpectNear(renderer->GetPosition(0), c.first);
    ExpectNear(renderer->GetPosition(1), c.second);
  }
  EXPECT_EQ(machine->slotLineRoot->childCount(), 8);
  EXPECT_FALSE(machine->slotLineTemplate->activeSelf());  // the template stays hidden
}

TEST_F(WinPresentationTest, CentreCrossDrawsTwoLinesCrossingAtTheCentreCell) {
  // Cells 3 to 5 and cells 1, 4 and 7 all hold 2, while the corners 0, 1, 1, 0 keep the outer
  // lines and the diagonals from matching.
  SpinTo({0, 2, 1, 2, 2, 2, 1, 2, 0});
  ASSERT_EQ(machine->slotLineRoot->childCount(), 2);
  const engine::Vec3 centre = machine->slotRoulettes[4]->transform().position();
  const auto* row = machine->slotLineRoot->child(0)->GetComponent<engine::LineRenderer>();
  const auto* column = machine->slotLineRoot->child(1)->GetComponent<engine::LineRenderer>();
  // The midpoints of both lines are the centre cell.
  ExpectNear((row->GetPosition(0) + row->GetPosition(1)) * 0.5f, centre);
  ExpectNear((column->GetPosition(0) + column->GetPosition(1)) * 0.5f, centre);
  // A diagonal through the centre has the same midpoint, so one end must also be level with the
  // centre to show that the line is horizontal; the column is checked likewise in x.
  EXPECT_NEAR(row->GetPosition(0).y, centre.y, 1e-4f);
  EXPECT_NEAR(column->GetPosition(0).x, centre.x, 1e-4f);
}

TEST_F(WinPresentationTest, NoIconsStillCountsTheCoinLabelAfterEightTenths) {
  main->coinLabel->text = "400";  // behind the wallet (1000)
  const std::size_t before = FlyingIcons().size();
  machine->TestSpawnCoin(0);
  EXPECT_EQ(FlyingIcons().size(), before);
  // Ends one frame short of 0.8 s, when the label must still be untouched; the three frames after
  // it pass that moment.
  RunFor(0.8 - kFrame);
  EXPECT_EQ(main->coinLabel->text, "400");
  RunFor(3 * kFrame);
  EXPECT_NE(main->coinLabel->text, "400");  // counting towards the wallet
  RunFor(0.6);
  EXPECT_EQ(main->coinLabel->text, "1000");
}

TEST_F(WinPresentationTest, CoinIconsBurstThenFallIntoTheTargetLabel) {
  const struct {
    GAME_TYPE type;
    engine::GameObject* target;
  } cases[] = {
      {GAME_TYPE::NORMAL, scene.coinLabel},
      {GAME_TYPE::VIP, scene.vipLabel},
      {GAME_TYPE::VVIP, scene.vvipLabel},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    // Landed icons stay on the canvas, so those of the case before would be counted with the new
    // six. The loop walks a returned vector, so destroying icons does not disturb it.
    for (FlotingCoin* old : FlyingIcons()) engine::DestroyImmediate(&old->gameObject());
    const engine::Vec3 start{0.5f, 1.5f, 0};
    const engine::Vec3 target = c.target->transform().position();
    machine->SpawnFloatingCoin(6, start, c.type);

    const std::vector<FlotingCoin*> icons = FlyingIcons();
    ASSERT_EQ(icons.size(), 6u);
    for (const FlotingCoin* icon : icons) {
      EXPECT_EQ(icon->gameObject().parent(), scene.canvas);
      EXPECT_EQ(icon->GetComponent<engine::Image>()->sprite, "icons/coin");  // the coin icon for every kind
      ExpectNear(icon->transform().position(), start);
    }
    // The burst stays within 100 design pixels (one world unit) of the start.
    for (double t = 0; t < 0.35; t += kFrame) {
      // Checked after every frame, since an icon could leave the circle and be back by the end of
      // the burst.
      Step();
      for (const FlotingCoin* icon : icons) EXPECT_LE(Distance(icon->transform().position(), start), 1.0f + 1e-4f);
    }
    // A flight takes 0.7 to 0.85 s: none has landed before 0.7 s, all have by 0.85 s.
    RunFor(0.65 - 0.35);
    for (const FlotingCoin* icon : icons) EXPECT_GT(Distance(icon->transform().position(), target), 1e-3f);
    // 0.65 + 0.25 = 0.9 s since the spawn, a little past the longest flight.
    RunFor(0.25);
    for (const FlotingCoin* icon : icons) ExpectNear(icon->transform().position(), target);
    RunFor(1.0);
    EXPECT_EQ(FlyingIcons().size(), 6u);  // icons stay where they land
  }
}

}  // namespace

// --- the win's moment: the count, the big win, the sounds of the reels ---

class WinMomentTest : public WinPresentationTest {
 protected:
  static constexpr SlotSceneTest::Cells kCherryRow{0, 1, 2, 3, 3, 3, 2, 1, 0};  // 16 at bet 8: small
  static constexpr SlotSceneTest::Cells kAllAlike{0, 0, 0, 0, 0, 0, 0, 0, 0};   // 208 at bet 8: big
  // The reels' clicks have an audio source of their own, so its history is not mixed with the
  // whirr on soundAudioSource.
  const std::vector<std::string>& ReelPlays() const { return sound->reelAudioSource->history(); }
  BigWinBanner* banner() const { return scene.bigWinBanner; }
};

TEST_F(WinMomentTest, TheWinCountsUpUnderItsWinCaption) {
  SpinTo(kCherryRow);
  const int win = machine->score;
  ASSERT_GT(win, 0);
  // Read before any further frame: with a win of 16 the label must be below 4. It must already
  // hold a number, as std::stoi throws on empty text.
  EXPECT_LT(std::stoi(main->rewardLabel->text), win / 4) << "it starts from nothing";
  RunFor(0.2);
  const int halfway = std::stoi(main->rewardLabel->text);
  EXPECT_GT(halfway, 0);
  EXPECT_LT(halfway, win);
  RunFor(0.3);
  EXPECT_EQ(main->rewardLabel->text, std::to_string(win));
  EXPECT_EQ(scene.canvas->Find("MainPanel/WinCaption")->GetComponent<engine::Label>()->text, "WIN");
  EXPECT_FALSE(banner()->banner->activeSelf()) << "a small win has no banner";
}

TEST_F(WinMomentTest, HoldDuringTheCountBanksTheWholeWinAndCountsItDown) {
  SpinTo(kCherryRow);
  // Pressed with no time run since the spin, while the label is still far below the win.
  machine->HoldButtonAction();
  EXPECT_EQ(main->rewardLabel->text, std::to_string(machine->score)) << "the count is completed first";
  RunFor(0.6);
  EXPECT_EQ(main->rewardLabel->text, "");
  // The bet is paid and the win added once: 1000 - 8 + 16 = 1008. The score keeps its value after
  // banking, so it can be read here.
  EXPECT_EQ(Coins(), 1000 - 8 + machine->score);
}

TEST_F(WinMomentTest, ABigWinHasItsBannerFanfareAndCoinsFlyingWhenItIsBanked) {
  SpinTo(kAllAlike);
  ASSERT_TRUE(BigWinBanner::IsBig(machine->score, 8));
  EXPECT_FALSE(banner()->banner->activeInHierarchy()) << "not over the win plate while it counts";
  RunFor(1.25);
  EXPECT_EQ(main->rewardLabel->text, std::to_string(machine->score));
  EXPECT_TRUE(banner()->banner->activeInHierarchy());
  EXPECT_EQ(banner()->titleLabel->text, "BIG WIN");
  EXPECT_FALSE(banner()->prizeLabel->gameObject().activeSelf()) << "a spin wins coins only";
  EXPECT_EQ(Played().back(), "bigWinClip");
  EXPECT_TRUE(FlyingIcons().empty()) << "no coins fly before the win is banked";

  RunFor(0.6);
  EXPECT_EQ(banner()->amountLabel->text, std::to_string(machine->score));
  machine->HoldButtonAction();
  // No frame runs between the press and this check, so the icons must be spawned within
  // HoldButtonAction itself.
  EXPECT_EQ(FlyingIcons().size(), static_cast<std::size_t>(BigWinBanner::BURST_COINS));
  // Unlike icons spawned directly, which stay where they land, those of a banked big win must be
  // gone soon after the sweep.
  RunFor(BigWinBanner::SWEEP_SECONDS + 0.1);
  EXPECT_TRUE(FlyingIcons().empty()) << "landed icons do not pile up on the wallet";
  RunFor(BigWinBanner::SHOW_SECONDS);
  EXPECT_FALSE(banner()->banner->activeSelf());
}

TEST_F(WinMomentTest, TheWhirrRunsUntilTheLastCellStopsAndEachStopClicks) {
  engine::AudioSource* effects = sound->soundAudioSource.get();
  // Long clips, so that only the machine can end the whirr early.
  auto whirr = std::make_shared<engine::AudioClip>();
  whirr->name = "rouletteClip";
  whirr->samples.assign(44100 * 4, 0.0f);
  // Replaced before DoRoulette, so that the spin plays the long clip.
  sound->rouletteClip = whirr;
  machine->DoRoulette();
  SetResults(kNoMatch);
  float lastStop = 0;
  // The limit of 240 frames keeps a whirr that never ends from hanging the test; the isPlaying
  // check after the loop then reports it.
  for (int frame = 0; frame < 4 * 60 && effects->isPlaying(); ++frame) {
    Step();
    // Overwritten each frame, so after the loop it holds the time of the frame in which the whirr
    // was found silent.
    lastStop = engine.clock().unscaledTime();
  }
  EXPECT_EQ(ReelPlays().size(), 9u) << "a click for each cell";
  for (const std::string& play : ReelPlays()) EXPECT_EQ(play, "reelStopClip");
  EXPECT_FALSE(effects->isPlaying()) << "the whirr stopped with the last cell";
  EXPECT_GE(lastStop, SlotRoulette::kMinRouletteTime);
  EXPECT_LE(lastStop, SlotMachine::MaxRouletteTime + 0.05f);
}
