// The two coupon-mode panels.
//   - "VipMainPanel": the coupon mode's display, anchored as the main panel is. The mode name
//     on its plate sits below the wallet, the large centre label on the main panel's win
//     display (the win replaces it), the stake bar over the main panel's console with its bet
//     row (which it covers: the bar is opaque), and the VIP spin controls "VipSpinPanel", with
//     their own ignore-race switch, in the place of the normal ones. The spin controls live inside the panel, so hiding
//     the panel hides them. The HOLD / RACE area of the main panel stays uncovered.
//   - "VipSelectPanel": the mode chooser, a modal panel opened by the main panel's VIP-slot
//     button.

#include <string>

#include "app/scene/game_scene.h"
#include "app/scene/panel_builders.h"
#include "engine/ui/button.h"
#include "engine/ui/camera.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/toggle.h"
#include "foundation/Util.h"
#include "slot/SlotMachine.h"
#include "ui/MainPanel.h"
#include "ui/UIController.h"
#include "ui/VipMainPanel.h"
#include "ui/VipSelectPanel.h"

namespace {

using panels::AddButton;
using panels::AddDecoration;
using panels::AddIgnoreRaceSwitch;
using panels::AddImage;
using panels::AddLabel;
using panels::Place;

constexpr engine::Color kModeTextColor{0.12f, 0.1f, 0.2f, 1};

// The plate is light art: the panel tints it grey in VIP mode and leaves it white in VVIP.
void BuildModeLabels(VipMainPanel& panel, engine::GameObject* root) {
  panel.modeBGImage = AddImage("ModeBG", root, {0, 720, 0}, {300, 100}, "backgrounds/mode_plate");
  panels::PinTop(&panel.modeBGImage->gameObject());
  panel.modeLabel = AddLabel("ModeLabel", &panel.modeBGImage->gameObject(), {0, 0, 0}, {300, 100}, 56, "VIP");
  panel.modeLabel->bold = true;
  panel.modeLabel->color = kModeTextColor;
  panel.centerModeLabel = AddLabel("CenterModeLabel", root, {0, 600, 0}, {600, 130}, 100, "VIP");
  panels::PinTop(&panel.centerModeLabel->gameObject());
  panel.centerModeLabel->bold = true;
  panel.centerModeLabel->color = panels::kGold;
}

// The main panel's console, drawn again over it: covers its bet row with the same shapes in
// the same places.
void BuildTicketBar(VipMainPanel& panel, engine::GameObject* root) {
  engine::GameObject* bar = &AddImage("TicketBar", root, {0, -545, 0}, {960, 140}, "backgrounds/console")->gameObject();
  panels::PinBottom(bar);
  AddButton("MinusButton", bar, {-330, 0, 0}, {150, 120}, "buttons/bet_minus", "-", 80);
  AddDecoration("TicketPlate", bar, {0, 0, 0}, {420, 110}, "backgrounds/bet_plate");
  panel.ticketLabel = AddLabel("TicketLabel", bar, {0, 0, 0}, {420, 120}, 60);
  panel.ticketLabel->bold = true;
  AddButton("PlusButton", bar, {330, 0, 0}, {150, 120}, "buttons/bet_plus", "+", 80);
}

// SPIN in the middle, AUTO on the left, HOME (back to coins) on the right; below, the
// ignore-race switch and PAYS (paytable part), where the main panel has them.
engine::GameObject* BuildVipSpinPanel(VipMainPanel& panel, engine::GameObject* root) {
  engine::GameObject* spin = panels::PinBottom(Place("VipSpinPanel", root, {0, -790, 0}, {1080, 340}));
  panel.spinButton = AddButton("SpinButton", spin, {0, 60, 0}, {400, 200}, "buttons/spin", "SPIN", 90);
  engine::Button* autoButton = AddButton("AutoButton", spin, {-385, 60, 0}, {250, 160}, "buttons/auto", "");
  panel.autoLabel = AddLabel("AutoLabel", &autoButton->gameObject(), {0, 0, 0}, {230, 150}, 44, "AUTO\nOFF");
  panel.autoLabel->bold = true;
  AddButton("HomeButton", spin, {385, 60, 0}, {250, 160}, "buttons/home", "HOME", 48);
  panel.ignoreRaceToggle = AddIgnoreRaceSwitch(spin, {240, -105, 0});
  return spin;
}

// A way into a coupon mode: the mode's colours, its coupon at the left end.
void AddEntryButton(const std::string& name, engine::GameObject* root, float y, const std::string& mode,
                    const std::string& caption) {
  engine::Button* button = AddButton(name, root, {0, y, 0}, {600, 180}, "buttons/enter_" + mode, caption, 72);
  AddDecoration("Icon", &button->gameObject(), {-205, 5, 0}, {110, 110}, "icons/" + mode);
}

// The title sits in the lighter head of the dialog body (its top 17 %).
VipSelectPanel* BuildVipSelectPanel(GameScene& scene) {
  engine::GameObject* root = panels::AddModalPanel("VipSelectPanel", scene.canvas, {900, 1000});
  AddLabel("Title", root, {0, 385, 0}, {800, 140}, 72, "CHOOSE A SLOT")->bold = true;
  AddEntryButton("EnterVIPButton", root, 160, "vip", "VIP");
  AddEntryButton("EnterVVIPButton", root, -70, "vvip", "VVIP");
  AddButton("CloseButton", root, {0, -330, 0}, {360, 130}, "buttons/close", "CLOSE");
  return root->AddComponent<VipSelectPanel>();
}

engine::Button* ButtonAt(engine::GameObject& root, const char* path) {
  engine::GameObject* object = root.Find(path);
  return object ? object->GetComponent<engine::Button>() : nullptr;
}

void BindVipMainPanel(VipMainPanel* panel) {
  engine::GameObject& root = panel->gameObject();
  ButtonAt(root, "TicketBar/PlusButton")->onClick.Add([panel] { panel->PlusButtonAction(); });
  ButtonAt(root, "TicketBar/MinusButton")->onClick.Add([panel] { panel->MinusButtonAction(); });
  panel->ignoreRaceToggle->onValueChanged.Add([panel](bool val) { panel->IgnoreRaceValueChanged(val); });
  panel->spinButton->onClick.Add([] {
    if (SlotMachine* machine = SlotMachine::Instance()) machine->DoRoulette();
  });
  ButtonAt(root, "VipSpinPanel/AutoButton")->onClick.Add([panel] { panel->AutoButtonAction(); });
  ButtonAt(root, "VipSpinPanel/HomeButton")->onClick.Add([panel] { panel->HomeButtonAction(); });
}

void BindVipSelectPanel(VipSelectPanel* chooser) {
  engine::GameObject& root = chooser->gameObject();
  ButtonAt(root, "EnterVIPButton")->onClick.Add([chooser] { chooser->EnterNormalAction(); });
  ButtonAt(root, "EnterVVIPButton")->onClick.Add([chooser] { chooser->EnterVVIPAction(); });
  ButtonAt(root, "CloseButton")->onClick.Add([chooser] { chooser->gameObject().SetActive(false); });
}

}  // namespace

void BuildVipPanels(GameScene& scene) {
  engine::GameObject* root = panels::Stretch(Place("VipMainPanel", scene.canvas, {0, 0, 0}, panels::kDesignScreen));
  auto* panel = root->AddComponent<VipMainPanel>();
  BuildModeLabels(*panel, root);
  BuildTicketBar(*panel, root);
  scene.vipSpinPanel = BuildVipSpinPanel(*panel, root);
  root->SetActive(false);  // shown while a coupon mode is played
  scene.vipMainPanel = panel;

  scene.vipSelectPanel = BuildVipSelectPanel(scene);
}

void LinkVipPanels(GameScene& scene) {
  VipMainPanel* panel = scene.vipMainPanel;
  panel->mainSpinPanel = scene.spinPanel;
  panel->mainCamera = scene.camera;
  // The coin mode's background from the start, as the panel leaves it when it hides.
  constexpr engine::Vec3 normal = VipMainPanel::kNormalCameraColor;
  if (scene.camera) scene.camera->backgroundColor = Vantrel::Util::ConvertColor(normal.x, normal.y, normal.z);
  scene.vipSelectPanel->vipMainPanel = panel;
  BindVipMainPanel(panel);
  BindVipSelectPanel(scene.vipSelectPanel);

  // The main panel's VIP-slot button opens the chooser; the hub logs the choice of screen.
  if (scene.mainPanel && scene.mainPanel->vipSlotButton) {
    VipSelectPanel* chooser = scene.vipSelectPanel;
    scene.mainPanel->vipSlotButton->onClick.Add([chooser] {
      chooser->gameObject().SetActive(true);
      if (UIController* hub = UIController::Instance()) hub->GA_VipSlotSelect();
    });
  }
}
