// The coin-mode heads-up display, top to bottom in design pixels:
//   - the wallet bar (y 790..960), one dark pocket per balance;
//   - the row of the shop button (screens part) and the coupon mode's name (VIP part), y 720;
//   - the win display, a plate whose label shows the win (y 485..635);
//   - the machine in its frame fills y -160..460 (slot machine part), so nothing here reaches
//     into that band;
//   - the console (y -175..-415) with the bet row and the ignore-race switch;
//   - the spin controls, and the HOLD / RACE area that takes their place after a win.

#include <string>

#include "app/scene/game_scene.h"
#include "app/scene/panel_builders.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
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

void BuildTopBar(MainPanel& panel, engine::GameObject* root) {
  engine::GameObject* bar = &AddImage("TopBar", root, {0, 875, 0}, {1080, 170}, "backgrounds/top_bar")->gameObject();
  panel.coinLabel = AddWallet("Coin", bar, kCoinPocket, "icons/coin");
  panel.vipLabel = AddWallet("Vip", bar, kVipPocket, "icons/vip");
  panel.vvipLabel = AddWallet("Vvip", bar, kVvipPocket, "icons/vvip");
}

// The plate is drawn first so the win label (and the coupon mode's centre label of the VIP
// panel, drawn later at the same place) lie on it.
void BuildWinDisplay(MainPanel& panel, engine::GameObject* root) {
  AddDecoration("RewardPlate", root, {0, 560, 0}, {680, 150}, "backgrounds/win_plate");
  panel.rewardLabel = AddLabel("RewardLabel", root, {0, 560, 0}, {900, 160}, 100);
  panel.rewardLabel->bold = true;
  panel.rewardLabel->color = panels::kGold;
}

// The stake read-out between minus and plus; the VIP panel's stake row has the same shape.
void BuildBetRow(MainPanel& panel, engine::GameObject* root) {
  engine::GameObject* row = Place("BetRow", root, {0, -250, 0}, {1000, 130});
  panel.betMinusButton = AddButton("BetMinusButton", row, {-330, 0, 0}, {150, 120}, "buttons/bet_minus", "-", 80);
  AddDecoration("BetPlate", row, {0, 0, 0}, {420, 110}, "backgrounds/bet_plate");
  panel.betLabel = AddLabel("BetLabel", row, {0, 0, 0}, {420, 120}, 60);
  panel.betLabel->bold = true;
  panel.betPlusButton = AddButton("BetPlusButton", row, {330, 0, 0}, {150, 120}, "buttons/bet_plus", "+", 80);
}

void BuildIgnoreRaceSwitch(MainPanel& panel, engine::GameObject* root) {
  panel.ignoreRaceToggle = AddIgnoreRaceSwitch(root, {170, -360, 0});
}

// SPIN in the middle, AUTO on the left, VIP SLOT on the right, HOME below AUTO.
engine::GameObject* BuildSpinPanel(MainPanel& panel, engine::GameObject* root) {
  engine::GameObject* spin = Place("SpinPanel", root, {0, -670, 0}, {1080, 520});
  panel.spinButton = AddButton("SpinButton", spin, {0, 60, 0}, {420, 220}, "buttons/spin", "SPIN", 90);
  engine::Button* autoButton = AddButton("AutoButton", spin, {-380, 60, 0}, {250, 170}, "buttons/auto", "");
  panel.autoLabel = AddLabel("AutoLabel", &autoButton->gameObject(), {0, 0, 0}, {250, 170}, 40, "AUTO SPIN\nOFF");
  panel.autoLabel->bold = true;
  panel.vipSlotButton = AddButton("VipSlotButton", spin, {380, 60, 0}, {250, 170}, "buttons/vip_slot", "VIP\nSLOT", 44);
  panel.homeButton = AddButton("HomeButton", spin, {-380, -160, 0}, {200, 110}, "buttons/home", "HOME", 40);
  return spin;
}

// The HOLD / RACE choice, over the place of the spin controls; hidden until a win.
engine::GameObject* BuildBettingPanel(engine::GameObject* root) {
  engine::GameObject* betting = Place("BettingPanel", root, {0, -610, 0}, {1080, 260});
  AddButton("HoldButton", betting, {-240, 0, 0}, {420, 220}, "buttons/hold", "HOLD", 90);
  AddButton("RaceButton", betting, {240, 0, 0}, {420, 220}, "buttons/race", "RACE", 90);
  betting->SetActive(false);
  return betting;
}

engine::Button* ButtonAt(engine::GameObject* root, const char* path) {
  engine::GameObject* object = root ? root->Find(path) : nullptr;
  return object ? object->GetComponent<engine::Button>() : nullptr;
}

}  // namespace

void BuildMainPanel(GameScene& scene) {
  engine::GameObject* root = Place("MainPanel", scene.canvas, {0, 0, 0}, {1080, 1920});
  auto* panel = root->AddComponent<MainPanel>();
  scene.mainPanel = panel;

  BuildTopBar(*panel, root);
  BuildWinDisplay(*panel, root);
  // Behind the bet row and the ignore-race switch; the VIP panel's stake bar is the same art.
  AddDecoration("Console", root, {0, -295, 0}, {960, 240}, "backgrounds/console");
  BuildBetRow(*panel, root);
  BuildIgnoreRaceSwitch(*panel, root);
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
