// The coin-mode heads-up display, laid out for the 1080 x 1920 design screen and anchored so
// that any screen shape keeps it whole (design pixels, origin at the centre, y up):
//   - pinned to the top: the wallet bar (y 790..960), the row of the shop button (screens
//     part) and the coupon mode's name (VIP part) at y 725, the win display (y 535..665);
//   - pinned to the bottom: the console with the bet row (y -615..-475), and the spin controls
//     (y -960..-620): AUTO, SPIN and VIP SLOT, below them HOME, RATE US, the ignore-race switch
//     and PAYS; the HOLD / RACE area takes their place after a win;
//   - between the two, the machine area (camera and canvas part), where the machine in its
//     frame is drawn as large as it fits: the largest thing on the screen.
#include <string>

#include "app/scene/game_scene.h"
#include "app/scene/panel_builders.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_anchor.h"
#include "engine/ui/toggle.h"
#include "race/RacePanel.h"
#include "slot/SlotMachine.h"
#include "ui/MainPanel.h"

namespace {

using panels::AddButton;
using panels::AddDecoration;
using panels::AddIgnoreRaceSwitch;
using panels::AddImage;
using panels::AddLabel;
using panels::Place;

// The wallet bar's art has a pocket for each balance; its icon sits at the pocket's left end
// and its number fills the rest, left-aligned so a growing number grows to the right.
struct Pocket {
  float left, width;  // design pixels from the bar's centre
};
constexpr Pocket kCoinPocket{-504, 380}, kVipPocket{-100, 290}, kVvipPocket{214, 290};
constexpr float kPocketY = 5;  // the pockets sit above the bar's gold edge
constexpr engine::Color kCaptionColor{1.0f, 0.93f, 0.75f, 1};
constexpr engine::Color kBandColor{0.1f, 0.11f, 0.24f, 1};

// A wallet entry of the top bar: icon, then the number (a plain integer, for the counting).
engine::Label* AddWallet(const std::string& name, engine::GameObject* bar, Pocket pocket, const std::string& icon) {
  AddImage(name + "Icon", bar, {pocket.left + 50, kPocketY, 0}, {90, 90}, icon);
  const float numberWidth = pocket.width - 120;
  const float numberX = pocket.left + 105 + numberWidth / 2;
  engine::Label* label = AddLabel(name + "Label", bar, {numberX, kPocketY, 0}, {numberWidth, 90}, 54, "0");
  label->alignment = engine::TextAlign::MiddleLeft;
  label->color = panels::kGold;
  label->wrap = false;
  return label;
}

// On a screen wider than the bar's art, a band of its dark colour carries it to the edges.
void BuildTopBar(MainPanel& panel, engine::GameObject* root) {
  engine::GameObject* band = &AddImage("TopBand", root, {0, 880, 0}, {1080, 160}, "", kBandColor)->gameObject();
  engine::RectAnchor::Attach(*band, {{0, 1}, {1, 1}}, panels::kDesignScreen);
  engine::GameObject* bar =
      panels::PinTop(&AddImage("TopBar", root, {0, 875, 0}, {1080, 170}, "backgrounds/top_bar")->gameObject());
  panel.coinLabel = AddWallet("Coin", bar, kCoinPocket, "icons/coin");
  panel.vipLabel = AddWallet("Vip", bar, kVipPocket, "icons/vip");
  panel.vvipLabel = AddWallet("Vvip", bar, kVvipPocket, "icons/vvip");
}

// The plate is drawn first so the win label (and the coupon mode's centre label of the VIP
// panel, drawn later at the same place) lie on it; "WIN" at its left end says what the number is.
void BuildWinDisplay(MainPanel& panel, engine::GameObject* root) {
  panels::PinTop(&AddDecoration("RewardPlate", root, {0, 600, 0}, {680, 130}, "backgrounds/win_plate")->gameObject());
  engine::Label* caption = AddLabel("WinCaption", root, {-190, 600, 0}, {130, 70}, 44, "WIN");
  caption->bold = true;
  caption->color = kCaptionColor;
  panels::PinTop(&caption->gameObject());
  panel.rewardLabel = AddLabel("RewardLabel", root, {55, 600, 0}, {400, 110}, 90);
  panel.rewardLabel->bold = true;
  panel.rewardLabel->color = panels::kGold;
  panel.rewardLabel->wrap = false;
  panels::PinTop(&panel.rewardLabel->gameObject());
}

// The stake read-out between minus and plus; the VIP panel's stake row has the same shape.
void BuildBetRow(MainPanel& panel, engine::GameObject* root) {
  engine::GameObject* row = panels::PinBottom(Place("BetRow", root, {0, -545, 0}, {1000, 130}));
  panel.betMinusButton = AddButton("BetMinusButton", row, {-330, 0, 0}, {150, 120}, "buttons/bet_minus", "-", 80);
  AddDecoration("BetPlate", row, {0, 0, 0}, {420, 110}, "backgrounds/bet_plate");
  panel.betLabel = AddLabel("BetLabel", row, {0, 0, 0}, {420, 120}, 60);
  panel.betLabel->bold = true;
  panel.betPlusButton = AddButton("BetPlusButton", row, {330, 0, 0}, {150, 120}, "buttons/bet_plus", "+", 80);
}

// SPIN in the middle, AUTO on the left, VIP SLOT on the right; below them HOME, RATE US (the
// game's store page), the ignore-race switch (shown with auto-spin) and PAYS (paytable part).
engine::GameObject* BuildSpinPanel(MainPanel& panel, engine::GameObject* root) {
  engine::GameObject* spin = panels::PinBottom(Place("SpinPanel", root, {0, -790, 0}, {1080, 340}));
  panel.spinButton = AddButton("SpinButton", spin, {0, 60, 0}, {400, 200}, "buttons/spin", "SPIN", 90);
  engine::Button* autoButton = AddButton("AutoButton", spin, {-385, 60, 0}, {250, 160}, "buttons/auto", "");
  panel.autoLabel = AddLabel("AutoLabel", &autoButton->gameObject(), {0, 0, 0}, {230, 150}, 40, "AUTO SPIN\nOFF");
  panel.autoLabel->bold = true;
  panel.autoLabel->wrap = false;  // "AUTO SPIN" on one line, shrunk to the button
  panel.vipSlotButton = AddButton("VipSlotButton", spin, {385, 60, 0}, {250, 160}, "buttons/vip_slot", "VIP\nSLOT", 44);
  panel.homeButton = AddButton("HomeButton", spin, {-430, -105, 0}, {180, 96}, "buttons/home", "HOME", 40);
  AddButton("RateButton", spin, {-210, -105, 0}, {220, 96}, "buttons/rate", "RATE US", 38);
  panel.ignoreRaceToggle = AddIgnoreRaceSwitch(spin, {240, -105, 0});
  return spin;
}

// The HOLD / RACE choice, in the place of the spin controls; hidden until a win. The count
// of matched lines goes in its lower row (slot machine part).
engine::GameObject* BuildBettingPanel(engine::GameObject* root) {
  engine::GameObject* betting = panels::PinBottom(Place("BettingPanel", root, {0, -790, 0}, {1080, 340}));
  AddButton("HoldButton", betting, {-240, 60, 0}, {420, 200}, "buttons/hold", "HOLD", 90);
  AddButton("RaceButton", betting, {240, 60, 0}, {420, 200}, "buttons/race", "RACE", 90);
  betting->SetActive(false);
  return betting;
}

engine::Button* ButtonAt(engine::GameObject* root, const char* path) {
  engine::GameObject* object = root ? root->Find(path) : nullptr;
  return object ? object->GetComponent<engine::Button>() : nullptr;
}

}  // namespace

void BuildMainPanel(GameScene& scene) {
  engine::GameObject* root = panels::Stretch(Place("MainPanel", scene.canvas, {0, 0, 0}, panels::kDesignScreen));
  auto* panel = root->AddComponent<MainPanel>();
  scene.mainPanel = panel;

  BuildTopBar(*panel, root);
  BuildWinDisplay(*panel, root);
  // Behind the bet row; the VIP panel's stake bar is the same art.
  panels::PinBottom(&AddDecoration("Console", root, {0, -545, 0}, {960, 140}, "backgrounds/console")->gameObject());
  BuildBetRow(*panel, root);
  scene.spinPanel = BuildSpinPanel(*panel, root);
  panel->bottomBetPanel = BuildBettingPanel(root);

  scene.bettingPanel = panel->bottomBetPanel;
  scene.coinLabel = &panel->coinLabel->gameObject();
  scene.vipLabel = &panel->vipLabel->gameObject();
  scene.vvipLabel = &panel->vvipLabel->gameObject();
}

// The handlers look the machine and the hub up when pressed, so a part not built yet leaves
// its buttons doing nothing rather than pointing at nothing.
void LinkMainPanel(GameScene& scene) {
  MainPanel* panel = scene.mainPanel;
  if (!panel) return;
  panel->racePanel = scene.racePanel;

  panel->betPlusButton->onClick.Add([panel] { panel->BetPlusAction(); });
  panel->betMinusButton->onClick.Add([panel] { panel->BetMinusAction(); });
  panel->ignoreRaceToggle->onValueChanged.Add([panel](bool val) { panel->IgnoreRaceValueChanged(val); });
  panel->spinButton->onClick.Add([] {
    if (SlotMachine* machine = SlotMachine::Instance()) machine->DoRoulette();
  });
  if (engine::Button* autoButton = ButtonAt(scene.spinPanel, "AutoButton"))
    autoButton->onClick.Add([panel] { panel->AutoButtonAction(); });
  // FIXME: the VIP-slot button opens the mode chooser once the VIP panels bind it
  // (LinkVipPanels runs after this); the home button opens nothing until its screen exists.

  if (engine::Button* hold = ButtonAt(panel->bottomBetPanel, "HoldButton"))
    hold->onClick.Add([] {
      if (SlotMachine* machine = SlotMachine::Instance()) machine->HoldButtonAction();
    });
  if (engine::Button* race = ButtonAt(panel->bottomBetPanel, "RaceButton"))
    race->onClick.Add([] {
      if (SlotMachine* machine = SlotMachine::Instance()) machine->RaceButtonAction();
    });
}
