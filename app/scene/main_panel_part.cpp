// The coin-mode heads-up display: the wallet along the top, the win label above the machine,
// the bet row, the ignore-race switch and the spin controls below it, and the HOLD / RACE
// area that takes the spin controls' place after a win. The machine itself fills design
// y -110..410, so nothing here reaches into that band.

#include <string>

#include "app/scene/game_scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/toggle.h"
#include "race/RacePanel.h"
#include "slot/SlotMachine.h"
#include "ui/MainPanel.h"

namespace {

constexpr engine::Color kGold{1.0f, 0.79f, 0.24f, 1};
constexpr engine::Color kBarColor{0.08f, 0.09f, 0.16f, 0.85f};

engine::GameObject* Place(const std::string& name, engine::GameObject* parent, engine::Vec3 at, engine::Vec2 size) {
  engine::GameObject* object = engine::GameObject::Create(name, parent);
  object->transform().SetLocalPosition(at);
  object->transform().size = size;
  return object;
}

engine::Label* AddLabel(const std::string& name, engine::GameObject* parent, engine::Vec3 at, engine::Vec2 size,
                        int fontSize, const std::string& text = "") {
  auto* label = Place(name, parent, at, size)->AddComponent<engine::Label>();
  label->fontSize = fontSize;
  label->text = text;
  return label;
}

engine::Image* AddImage(const std::string& name, engine::GameObject* parent, engine::Vec3 at, engine::Vec2 size,
                        const std::string& sprite) {
  auto* image = Place(name, parent, at, size)->AddComponent<engine::Image>();
  image->sprite = sprite;
  return image;
}

// A button with its picture and a caption child ("<name>/Label"); the caption may be empty.
engine::Button* AddButton(const std::string& name, engine::GameObject* parent, engine::Vec3 at, engine::Vec2 size,
                          const std::string& sprite, const std::string& caption, int fontSize = 56) {
  engine::Image* image = AddImage(name, parent, at, size, sprite);
  auto* button = image->gameObject().AddComponent<engine::Button>();
  if (!caption.empty()) {
    engine::Label* label = AddLabel("Label", &image->gameObject(), {0, 0, 0}, size, fontSize, caption);
    label->bold = true;
  }
  return button;
}

// A wallet entry of the top bar: icon, then the number (a plain integer, for the counting).
engine::Label* AddWallet(const std::string& name, engine::GameObject* bar, float x, const std::string& icon) {
  AddImage(name + "Icon", bar, {x - 110, 0, 0}, {90, 90}, icon);
  engine::Label* label = AddLabel(name + "Label", bar, {x + 50, 0, 0}, {220, 100}, 54, "0");
  label->alignment = engine::TextAlign::MiddleLeft;
  label->color = kGold;
  label->wrap = false;
  return label;
}

void BuildTopBar(MainPanel& panel, engine::GameObject* root) {
  engine::Image* bar = AddImage("TopBar", root, {0, 870, 0}, {1080, 160}, "");
  bar->color = kBarColor;
  panel.coinLabel = AddWallet("Coin", &bar->gameObject(), -330, "icons/coin");
  panel.vipLabel = AddWallet("Vip", &bar->gameObject(), 40, "icons/vip");
  panel.vvipLabel = AddWallet("Vvip", &bar->gameObject(), 380, "icons/vvip");
}

void BuildBetRow(MainPanel& panel, engine::GameObject* root) {
  engine::GameObject* row = Place("BetRow", root, {0, -230, 0}, {1000, 130});
  panel.betMinusButton = AddButton("BetMinusButton", row, {-330, 0, 0}, {150, 120}, "buttons/bet_minus", "-", 80);
  panel.betLabel = AddLabel("BetLabel", row, {0, 0, 0}, {420, 120}, 64);
  panel.betLabel->bold = true;
  panel.betPlusButton = AddButton("BetPlusButton", row, {330, 0, 0}, {150, 120}, "buttons/bet_plus", "+", 80);
}

void BuildIgnoreRaceSwitch(MainPanel& panel, engine::GameObject* root) {
  engine::GameObject* object = Place("IgnoreRaceToggle", root, {170, -345, 0}, {150, 70});
  panel.ignoreRaceToggle = object->AddComponent<engine::Toggle>();
  engine::Label* caption = AddLabel("Caption", object, {-270, 0, 0}, {360, 70}, 40, "IGNORE RACE");
  caption->alignment = engine::TextAlign::MiddleRight;
  object->SetActive(false);  // shown while auto-spin is on
}

// SPIN in the middle, AUTO on the left, VIP SLOT on the right, HOME below AUTO.
engine::GameObject* BuildSpinPanel(MainPanel& panel, engine::GameObject* root) {
  engine::GameObject* spin = Place("SpinPanel", root, {0, -640, 0}, {1080, 520});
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
  engine::GameObject* betting = Place("BettingPanel", root, {0, -580, 0}, {1080, 260});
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
  panel->rewardLabel = AddLabel("RewardLabel", root, {0, 560, 0}, {900, 160}, 110);
  panel->rewardLabel->bold = true;
  panel->rewardLabel->color = kGold;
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
