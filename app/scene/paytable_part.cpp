// The pay-table screen "PaytablePanel": a modal panel over the machine and the panels, below
// the hub's dialogs, with
//   - the title, a note on the lines and a note on what BET means in the mode;
//   - "Rows/Row<i>": the symbol "Icon" and its "PayLabel", one row per symbol of the largest
//     set, so every mode finds its rows;
//   - "Bonuses/Bonus<i>": "NameLabel" and "PayLabel" of each group bonus;
//   - the "ReturnLabel" and "HitLabel" of the mode, and a close button.
// The help buttons "HelpButton" open it: one in the normal spin controls, one in the VIP spin
// controls, each at the bottom right, below the VIP-slot and home buttons there, so each shows
// only with its own mode's controls.

#include <algorithm>
#include <string>

#include "app/scene/game_scene.h"
#include "app/scene/panel_builders.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "slot/SlotMachine.h"
#include "ui/MainPanel.h"
#include "ui/PaytablePanel.h"
#include "ui/VipMainPanel.h"

namespace {

using panels::AddImage;
using panels::AddLabel;
using panels::Place;

constexpr engine::Vec2 kScreen{1080, 1920};
constexpr engine::Vec2 kBoxSize{1040, 1760};
constexpr float kContentWidth = 960;
constexpr engine::Color kBoxColor{0.11f, 0.13f, 0.24f, 0.98f};
constexpr engine::Color kHeadColor{0.16f, 0.19f, 0.36f, 1};

// The line pays fill the band from y 630 down to 90; rows shrink when a set is large.
constexpr float kRowsTop = 630;
constexpr float kRowsHeight = 540;
constexpr float kMaxRowPitch = 108;

constexpr float kBonusTop = -25;
constexpr float kBonusPitch = 62;

// Inside a spin panel (1080 x 340): the right end of its lower row of small buttons.
constexpr engine::Vec3 kHelpButtonAt{430, -105, 0};
constexpr engine::Vec2 kHelpButtonSize{180, 96};

// A label on one line, however long its text.
engine::Label* AddLineLabel(const std::string& name, engine::GameObject* parent, engine::Vec3 at, engine::Vec2 size,
                            int fontSize, engine::TextAlign alignment) {
  engine::Label* label = AddLabel(name, parent, at, size, fontSize);
  label->alignment = alignment;
  label->wrap = false;
  return label;
}

// A button with its picture and a bold caption child "Label".
engine::Button* AddButton(const std::string& name, engine::GameObject* parent, engine::Vec3 at, engine::Vec2 size,
                          const std::string& sprite, const std::string& caption, int fontSize) {
  engine::Image* image = AddImage(name, parent, at, size, sprite);
  AddLabel("Label", &image->gameObject(), {0, 0, 0}, size, fontSize, caption)->bold = true;
  return image->gameObject().AddComponent<engine::Button>();
}

int LargestSymbolSet(const SlotMachine* machine) {
  if (!machine) return 0;
  return static_cast<int>(std::max(
      {machine->fruiteSprites.size(), machine->normalVipFruiteSprites.size(), machine->vvipFruiteSprites.size()}));
}

void BuildHeading(PaytablePanel& panel, engine::GameObject* root) {
  panel.titleLabel = AddLabel("TitleLabel", root, {0, 800, 0}, {kContentWidth, 100}, 70);
  panel.titleLabel->bold = true;
  panel.titleLabel->color = panels::kGold;
  panel.linesNoteLabel = AddLabel("LinesNoteLabel", root, {0, 722, 0}, {kContentWidth, 50}, 32);
  panel.stakeNoteLabel = AddLabel("StakeNoteLabel", root, {0, 672, 0}, {kContentWidth, 50}, 32);
}

void BuildRows(PaytablePanel& panel, engine::GameObject* root, int count) {
  engine::GameObject* rows = Place("Rows", root, {0, 0, 0}, kBoxSize);
  const float pitch = count > 0 ? std::min(kMaxRowPitch, kRowsHeight / static_cast<float>(count)) : kMaxRowPitch;
  const int fontSize = static_cast<int>(std::min(42.0f, pitch * 0.45f));
  for (int i = 0; i < count; ++i) {
    const float y = kRowsTop - pitch * (static_cast<float>(i) + 0.5f);
    engine::GameObject* row = Place("Row" + std::to_string(i), rows, {0, y, 0}, {kContentWidth, pitch});
    engine::Image* icon = AddImage("Icon", row, {-390, 0, 0}, {pitch * 0.88f, pitch * 0.88f}, "");
    icon->preserveAspect = true;
    panel.rows.push_back(row);
    panel.rowIcons.push_back(icon);
    panel.rowPayLabels.push_back(
        AddLineLabel("PayLabel", row, {60, 0, 0}, {780, pitch}, fontSize, engine::TextAlign::MiddleLeft));
  }
}

void BuildBonuses(PaytablePanel& panel, engine::GameObject* root) {
  engine::Label* title = AddLabel("BonusesTitle", root, {0, 40, 0}, {kContentWidth, 70}, 50, "BONUSES");
  title->bold = true;
  title->color = panels::kGold;
  engine::GameObject* bonuses = Place("Bonuses", root, {0, 0, 0}, kBoxSize);
  for (std::size_t i = 0; i < panel.bonusPayLabels.size(); ++i) {
    const float y = kBonusTop - kBonusPitch * static_cast<float>(i);
    engine::GameObject* row = Place("Bonus" + std::to_string(i), bonuses, {0, y, 0}, {kContentWidth, kBonusPitch});
    panel.bonusNameLabels[i] =
        AddLineLabel("NameLabel", row, {-240, 0, 0}, {480, kBonusPitch}, 34, engine::TextAlign::MiddleLeft);
    panel.bonusPayLabels[i] =
        AddLineLabel("PayLabel", row, {195, 0, 0}, {570, kBonusPitch}, 34, engine::TextAlign::MiddleRight);
  }
}

void BuildFigures(PaytablePanel& panel, engine::GameObject* root) {
  panel.returnLabel = AddLabel("ReturnLabel", root, {0, -430, 0}, {kContentWidth, 80}, 48);
  panel.returnLabel->bold = true;
  panel.returnLabel->color = panels::kGold;
  panel.hitLabel = AddLabel("HitLabel", root, {0, -505, 0}, {kContentWidth, 60}, 40);
}

void AddHelpButton(engine::GameObject* spinPanel, PaytablePanel* paytable) {
  if (!spinPanel) return;
  engine::Button* help = AddButton("HelpButton", spinPanel, kHelpButtonAt, kHelpButtonSize, "buttons/help", "PAYS", 40);
  engine::Weak<PaytablePanel> target(paytable);
  help->onClick.Add([target] {
    if (target) target->HelpButtonAction();
  });
}

}  // namespace

void BuildPaytable(GameScene& scene) {
  // The dimmed screen blocks presses to what lies below.
  engine::GameObject* root =
      panels::Stretch(&AddImage("PaytablePanel", scene.canvas, {0, 0, 0}, kScreen, "", panels::kDim)->gameObject());
  // A plain body: large textured pictures draw with torn corners in the off-screen renderer.
  AddImage("Box", root, {0, 0, 0}, kBoxSize, "", kBoxColor);
  AddImage("Head", root, {0, kBoxSize.y / 2 - 125, 0}, {kBoxSize.x, 250}, "", kHeadColor);
  auto* panel = root->AddComponent<PaytablePanel>();
  BuildHeading(*panel, root);
  BuildRows(*panel, root, LargestSymbolSet(scene.slotMachine));
  BuildBonuses(*panel, root);
  BuildFigures(*panel, root);
  AddButton("CloseButton", root, {0, -700, 0}, {360, 130}, "buttons/close", "CLOSE", 56)->onClick.Add([panel] {
    panel->CloseButtonAction();
  });
  root->SetActive(false);
  scene.paytablePanel = panel;
}

// The help buttons go into the spin controls that the main and VIP panels built.
void LinkPaytable(GameScene& scene) {
  PaytablePanel* paytable = scene.paytablePanel;
  if (!paytable) return;
  if (scene.mainPanel) AddHelpButton(scene.mainPanel->gameObject().Find("SpinPanel"), paytable);
  if (scene.vipMainPanel) AddHelpButton(scene.vipMainPanel->gameObject().Find("VipSpinPanel"), paytable);
}
