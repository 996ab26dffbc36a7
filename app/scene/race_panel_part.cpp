// The race: a panel over everything below the wallet bar, so that neither the machine nor the
// spin controls can be pressed while a race runs. From the top: the pot with its "POT" caption, four open decoration
// cards, the question ("Higher or lower than 5?", the number of the pivot face), the card in play with the outcome on
// either side and the coupon badge, the row of five face-down cards, and the Up / Down or HOLD / RACE buttons (in the
// main screen's order), where the main screen has its SPIN and HOLD / RACE. Hidden until the slot machine opens a race.
// The panel's first child is the table, its second the table's frame: the table's art has the pot's plate and the
// places of the cards drawn in, at the positions below (the panel's local y 875 is the art's top).

#include <algorithm>
#include <string>
#include <vector>

#include "app/scene/game_scene.h"
#include "app/scene/panel_builders.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_anchor.h"
#include "race/RacePanel.h"
#include "ui/MainPanel.h"

namespace {

constexpr int kDefaultCardFaces = 9;
constexpr int kOpenCardCount = 4;
constexpr float kRowScale = 0.7f;  // a card in the row; the card in play grows to 1
// The row is drawn at twice its local units, so the card in play, brought to (0, 150) in the
// row's space, stands 300 design pixels above the row and clear of it.
constexpr float kRowUnits = 2.0f;
constexpr engine::Vec2 kCardSize{120, 168};  // 240 x 336 design pixels in play
constexpr engine::Color kGold{1.0f, 0.79f, 0.24f, 1};
constexpr engine::Color kCaptionColor{1.0f, 0.93f, 0.75f, 1};
constexpr engine::Color kBackdrop{0.043f, 0.039f, 0.149f, 1};  // the felt's edge, below the table on a tall screen
constexpr engine::Vec2 kPanelSize{1080, 1750};                 // on the design screen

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
  label->bold = true;
  return label;
}

engine::Image* AddImage(const std::string& name, engine::GameObject* parent, engine::Vec3 at, engine::Vec2 size,
                        const std::string& sprite) {
  auto* image = Place(name, parent, at, size)->AddComponent<engine::Image>();
  image->sprite = sprite;
  return image;
}

// The main screen's HOLD / RACE buttons: the same size, and the same places on the screen.
constexpr engine::Vec2 kButtonSize{420, 200};
constexpr float kButtonX = 240;
constexpr float kButtonsY = -645;  // design y -730, the main screen's HOLD / RACE row

engine::Button* AddButton(const std::string& name, engine::GameObject* parent, float x, const std::string& sprite,
                          const std::string& caption) {
  engine::Image* image = AddImage(name, parent, {x, 0, 0}, kButtonSize, sprite);
  AddLabel("Label", &image->gameObject(), {0, 0, 0}, kButtonSize, 90, caption);
  return image->gameObject().AddComponent<engine::Button>();
}

// The card faces from the settings, lowest first; the pivot (index 4) needs at least five.
std::vector<std::string> CardFaces() {
  const int count =
      std::max(RacePanel::PIVOT_FACE + 1, engine::Current().settings().Get<int>("race.cardFaces", kDefaultCardFaces));
  std::vector<std::string> faces;
  for (int i = 1; i <= count; ++i) faces.push_back("cards/face_" + std::to_string(i));
  return faces;
}

void BuildCards(RacePanel& race, engine::GameObject* root) {
  engine::GameObject* open = Place("OpenCards", root, {0, 550, 0}, {1000, 220});
  for (int i = 0; i < kOpenCardCount; ++i) {
    const float x = -360.0f + 240.0f * static_cast<float>(i);
    race.openCards.push_back(AddImage("OpenCard" + std::to_string(i + 1), open, {x, 0, 0}, {150, 210}, ""));
  }
  engine::GameObject* row = Place("CloseCards", root, {0, -215, 0}, {500, 130});
  row->transform().SetLocalScale({kRowUnits, kRowUnits, 1});
  for (int i = 0; i < RacePanel::CARD_COUNT; ++i) {
    const float x = -200.0f + 100.0f * static_cast<float>(i);
    engine::Image* card = AddImage("CloseCard" + std::to_string(i + 1), row, {x, 0, 0}, kCardSize, "cards/back");
    card->transform().SetLocalScale({kRowScale, kRowScale, 1});
    race.closeCards.push_back(card);
  }
  race.numberCardSprites = CardFaces();
  race.closeSprite = "cards/back";
}

// A badge announcing the coupons of the fourth or fifth card, right of the card in play and
// below the open cards; hidden until that card.
engine::GameObject* AddBadge(const std::string& name, engine::GameObject* root, const std::string& icon,
                             engine::Label*& ticketLabel) {
  // The badge art (240 x 170) drawn 1.1 times: the icon on its medallion, the two lines of
  // "TICKET" and the count on the plaque below the medallion.
  engine::Image* badge = AddImage(name, root, {390, 280, 0}, {264, 187}, "badges/" + icon);
  AddImage("Icon", &badge->gameObject(), {0, 44, 0}, {88, 88}, "icons/" + icon);
  ticketLabel = AddLabel(name == "VipRoot" ? "VipTicketLabel" : "VvipTicketLabel", &badge->gameObject(), {0, -42, 0},
                         {240, 84}, 32);
  badge->gameObject().SetActive(false);
  return &badge->gameObject();
}

void BuildButtons(RacePanel& race, engine::GameObject* root) {
  race.rootUpDown = Place("UpDownRoot", root, {0, kButtonsY, 0}, {1080, kButtonSize.y});
  AddButton("UpButton", race.rootUpDown, -kButtonX, "buttons/up", "UP");
  AddButton("DownButton", race.rootUpDown, kButtonX, "buttons/down", "DOWN");
  race.rootUpDown->SetActive(false);
  // Unique names, apart from the main panel's HOLD and RACE; in the main panel's order, HOLD
  // on the left.
  race.rootRaceHold = Place("RaceHoldRoot", root, {0, kButtonsY, 0}, {1080, kButtonSize.y});
  AddButton("RaceHoldButton", race.rootRaceHold, -kButtonX, "buttons/hold", "HOLD");
  AddButton("RaceNextButton", race.rootRaceHold, kButtonX, "buttons/race", "RACE");
  race.rootRaceHold->SetActive(false);
}

// The number on the pivot face ("cards/face_5": 5), which UP and DOWN are compared with.
std::string PivotNumber(const std::vector<std::string>& faces) {
  const std::string& pivot = faces.at(RacePanel::PIVOT_FACE);
  return pivot.substr(pivot.find_last_of('_') + 1);
}

// What the guess is about, between the open cards and the card in play, and what the number
// on the plate is.
void BuildCaptions(RacePanel& race, engine::GameObject* root) {
  engine::Label* question = AddLabel("PivotCaption", root, {0, 405, 0}, {900, 56}, 48,
                                     "Higher or lower than " + PivotNumber(race.numberCardSprites) + "?");
  question->color = kCaptionColor;
  AddLabel("PotCaption", root, {-200, 745, 0}, {130, 70}, 44, "POT")->color = kCaptionColor;
}

// On a taller screen the table with the cards stays under the wallet bar, the buttons go down
// with the screen's bottom, where the main screen has its own, and the table's frame grows with
// the panel so that it still closes below the buttons.
void AnchorToTheEdges(RacePanel& race, engine::GameObject* root, engine::GameObject* frame) {
  for (int i = 0; i < root->childCount(); ++i) {
    engine::GameObject* child = root->child(i);
    if (child == frame) continue;
    const bool button = child == race.rootUpDown || child == race.rootRaceHold;
    engine::RectAnchor::Attach(*child, button ? engine::anchors::kBottom : engine::anchors::kTop, kPanelSize);
  }
  engine::RectAnchor::Attach(*frame, engine::anchors::kStretch, kPanelSize);
  engine::RectAnchor::Attach(*frame->Find("Left"), {{0, 0}, {0.5f, 1}}, kPanelSize);
  engine::RectAnchor::Attach(*frame->Find("Right"), {{0.5f, 0}, {1, 1}}, kPanelSize);
}

engine::Button* ButtonAt(engine::GameObject* root, const char* path) {
  engine::GameObject* object = root ? root->Find(path) : nullptr;
  return object ? object->GetComponent<engine::Button>() : nullptr;
}

}  // namespace

void BuildRacePanel(GameScene& scene) {
  // Design y -960..790: the whole screen below the wallet bar.
  // On a taller or wider screen the backdrop stretches, and the table stays in its middle.
  engine::Image* backdrop = AddImage("RacePanel", scene.canvas, {0, -85, 0}, kPanelSize, "");
  backdrop->color = kBackdrop;  // blocks what lies beneath while a race runs
  panels::Stretch(&backdrop->gameObject());
  engine::GameObject* root = &backdrop->gameObject();
  panels::AddMirrored("Table", root, {0, 0, 0}, kPanelSize, "backgrounds/race_table_half");
  engine::GameObject* frame =
      panels::AddMirrored("TableFrame", root, {0, 0, 0}, kPanelSize, "backgrounds/race_frame_half");
  auto* race = root->AddComponent<RacePanel>();
  scene.racePanel = race;

  race->scoreLabel = AddLabel("ScoreLabel", root, {50, 745, 0}, {380, 120}, 96, "0");
  race->scoreLabel->color = kGold;
  race->scoreLabel->wrap = false;
  BuildCards(*race, root);
  BuildCaptions(*race, root);
  // Inside the table's border, either side of the card in play.
  race->resultLeftLabel = AddLabel("ResultLeftLabel", root, {-375, 85, 0}, {210, 110}, 64);
  race->resultRightLabel = AddLabel("ResultRightLabel", root, {375, 85, 0}, {210, 110}, 64);
  race->vipRoot = AddBadge("VipRoot", root, "vip", race->vipTicketLabel);
  race->vvipRoot = AddBadge("VvipRoot", root, "vvip", race->vvipTicketLabel);
  BuildButtons(*race, root);
  AnchorToTheEdges(*race, root, frame);
  root->SetActive(false);
}

void LinkRacePanel(GameScene& scene) {
  RacePanel* race = scene.racePanel;
  if (!race) return;
  if (scene.mainPanel) scene.mainPanel->racePanel = race;
  if (engine::Button* up = ButtonAt(race->rootUpDown, "UpButton")) up->onClick.Add([race] { race->UpAction(); });
  if (engine::Button* down = ButtonAt(race->rootUpDown, "DownButton"))
    down->onClick.Add([race] { race->DownAction(); });
  if (engine::Button* next = ButtonAt(race->rootRaceHold, "RaceNextButton"))
    next->onClick.Add([race] { race->RaceAction(); });
  if (engine::Button* hold = ButtonAt(race->rootRaceHold, "RaceHoldButton"))
    hold->onClick.Add([race] { race->HoldAction(); });
}
