#include <string>
#include <vector>

#include "app/scene/game_scene.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/line_renderer.h"
#include "engine/ui/sprite_renderer.h"
#include "slot/FlotingCoin.h"
#include "slot/SlotMachine.h"
#include "slot/SlotRoulette.h"

// The machine, in world units (100 design pixels each, y up, origin at the screen centre):
//   - the 3 x 3 grid is centred at (0, 1.5), in the upper middle of the portrait screen;
//   - cells are 1.7 apart and 1.64 wide (twice HalfSlotSize), leaving a thin gap;
//   - each cell's strip holds 14 renderers, renderer i at local y = (13 - i) x 10.24 / 13, so
//     at home renderer 13 rests in the window and a spin's 10.24-unit climb starts with
//     renderer 0 there;
//   - a cell shows only the strip renderer within half a strip step of its centre;
//   - behind the grid: the gold frame (6.2 units square, y -1.6..4.6), whose dark plate
//     (520/600 of it) holds the grid with a small margin.
namespace {

constexpr float kMachineCentreY = 1.5f;
constexpr float kFrameSize = 6.2f;
constexpr float kCellPitch = 1.7f;
constexpr float kCellSize = 2 * SlotMachine::HalfSlotSize;
constexpr int kStripLength = SlotRoulette::kMinStripLength;
constexpr float kStripStep = SlotRoulette::kTravel / SlotRoulette::kGoalPosition;  // 0.78769
constexpr float kSymbolSize = 1.1f;
// A drawn pay line: a wide magenta band with a white core, bright against the gold of the
// matched cells and the colours of the symbols.
constexpr float kLineWidth = 0.2f;
constexpr float kLineCoreWidth = 0.07f;
constexpr engine::Color kLineColor{1.0f, 0.16f, 0.56f, 0.95f};
constexpr engine::Color kGold{1.0f, 0.78f, 0.2f, 1.0f};

constexpr engine::Vec3 kCountInChoice{0, -105, 0};  // the lower row of the HOLD / RACE area

constexpr int kFrameOrder = -1;
constexpr int kBackgroundOrder = 0;
constexpr int kSymbolOrder = 1;
constexpr int kLineOrder = 2;
constexpr int kLineCoreOrder = 3;

// The white core of a drawn pay line: follows the two points the slot machine gives the line
// renderer of its parent (a copy of the line template), a frame after they are set.
class LineCore : public engine::Component {
  ENGINE_COMPONENT(LineCore)
 public:
  void LateUpdate() override {
    engine::GameObject* parent = gameObject().parent();
    const auto* band = parent ? parent->GetComponent<engine::LineRenderer>() : nullptr;
    auto* core = GetComponent<engine::LineRenderer>();
    if (band && core) core->positions = band->positions;
  }
};

// "symbols/normal_0", "symbols/normal_1", ...: as many as the settings ask for.
std::vector<std::string> SymbolSet(const std::string& name, const std::string& settingsKey, int fallback) {
  const int count = engine::Current().settings().Get<int>(settingsKey, fallback);
  std::vector<std::string> sprites;
  for (int i = 0; i < count; ++i) sprites.push_back("symbols/" + name + "_" + std::to_string(i));
  return sprites;
}

SlotRoulette* BuildCell(int cell, engine::GameObject* reels) {
  engine::GameObject* object = engine::GameObject::Create("Cell" + std::to_string(cell), reels);
  const int row = cell / 3, column = cell % 3;
  object->transform().SetLocalPosition({(column - 1) * kCellPitch, (1 - row) * kCellPitch, 0});
  auto* background = object->AddComponent<engine::SpriteRenderer>();
  background->sprite = "cells/normal_bg";
  background->size = {kCellSize, kCellSize};
  background->sortingOrder = kBackgroundOrder;

  engine::GameObject* strip = engine::GameObject::Create("Strip", object);
  for (int i = 0; i < kStripLength; ++i) {
    engine::GameObject* symbol = engine::GameObject::Create("Symbol" + std::to_string(i), strip);
    symbol->transform().SetLocalPosition({0, (SlotRoulette::kGoalPosition - i) * kStripStep, 0});
    auto* renderer = symbol->AddComponent<engine::SpriteRenderer>();
    renderer->size = {kSymbolSize, kSymbolSize};
    renderer->sortingOrder = kSymbolOrder;
  }

  auto* roulette = object->AddComponent<SlotRoulette>();
  roulette->contentView = strip;
  roulette->bgSpriteRenderer = background;
  roulette->windowHalfHeight = kStripStep / 2;
  return roulette;
}

// The gold frame with its lamps, behind the cells.
void BuildFrame(engine::GameObject* root) {
  engine::GameObject* frame = engine::GameObject::Create("MachineFrame", root);
  frame->transform().SetLocalPosition({0, kMachineCentreY, 0});
  auto* renderer = frame->AddComponent<engine::SpriteRenderer>();
  renderer->sprite = "backgrounds/machine_frame";
  renderer->size = {kFrameSize, kFrameSize};
  renderer->sortingOrder = kFrameOrder;
}

engine::GameObject* BuildLineTemplate(engine::GameObject* root) {
  engine::GameObject* lineTemplate = engine::GameObject::Create("SlotLineTemplate", root);
  auto* line = lineTemplate->AddComponent<engine::LineRenderer>();
  line->useWorldSpace = true;
  line->startWidth = line->endWidth = kLineWidth;
  line->startColor = line->endColor = kLineColor;
  line->sortingOrder = kLineOrder;

  engine::GameObject* coreObject = engine::GameObject::Create("Core", lineTemplate);
  auto* core = coreObject->AddComponent<engine::LineRenderer>();
  core->useWorldSpace = true;
  core->startWidth = core->endWidth = kLineCoreWidth;
  core->sortingOrder = kLineCoreOrder;
  coreObject->AddComponent<LineCore>();
  lineTemplate->SetActive(false);
  return lineTemplate;
}

engine::GameObject* BuildIconTemplate(const std::string& name, const std::string& sprite, engine::GameObject* canvas) {
  engine::GameObject* icon = engine::GameObject::Create(name, canvas);
  icon->transform().size = {80, 80};
  auto* image = icon->AddComponent<engine::Image>();
  image->sprite = sprite;
  image->raycastTarget = false;  // a flying icon never catches a press
  icon->AddComponent<FlotingCoin>();
  icon->SetActive(false);
  return icon;
}

}  // namespace

void BuildSlotMachine(GameScene& scene) {
  auto* machine = scene.machineRoot->AddComponent<SlotMachine>();
  scene.slotMachine = machine;
  machine->fruiteSprites = SymbolSet("normal", "slot.normalSymbols", 5);
  machine->normalVipFruiteSprites = SymbolSet("vip", "slot.vipSymbols", 4);
  machine->vvipFruiteSprites = SymbolSet("vvip", "slot.vvipSymbols", 3);
  machine->normalBgSprite = "cells/normal_bg";
  machine->matchBgSprite = "cells/match_bg";

  BuildFrame(scene.machineRoot);
  engine::GameObject* reels = engine::GameObject::Create("Reels", scene.machineRoot);
  reels->transform().SetLocalPosition({0, kMachineCentreY, 0});
  for (int cell = 0; cell < SlotMachine::kCellCount; ++cell) machine->slotRoulettes[cell] = BuildCell(cell, reels);

  // Drawn lines are copies of the template under the root; the template itself lies beside it.
  machine->slotLineRoot = engine::GameObject::Create("SlotLines", scene.machineRoot);
  machine->slotLineTemplate = BuildLineTemplate(scene.machineRoot);

  // In design pixels, above the HOLD / RACE area; the link moves it into that area.
  engine::GameObject* countObject = engine::GameObject::Create("LineMatchCountLabel", scene.canvas);
  countObject->transform().SetLocalPosition({0, -460, 0});
  countObject->transform().size = {900, 80};
  auto* countLabel = countObject->AddComponent<engine::Label>();
  countLabel->fontSize = 56;
  countLabel->bold = true;
  countLabel->color = kGold;
  machine->lineMatchCountLabel = countLabel;

  machine->coinIconTemplate = BuildIconTemplate("CoinIconTemplate", "icons/coin", scene.canvas);
  machine->vipIconTemplate = BuildIconTemplate("VipIconTemplate", "icons/vip", scene.canvas);
  machine->vvipIconTemplate = BuildIconTemplate("VVipIconTemplate", "icons/vvip", scene.canvas);
  machine->mainCanvas = scene.canvas;
}

void LinkSlotMachine(GameScene& scene) {
  SlotMachine* machine = scene.slotMachine;
  // Objects of the other parts; any of them may not be built yet (the VIP panel, say).
  machine->spinPanel = scene.spinPanel;
  machine->bettingPanel = scene.bettingPanel;
  machine->vipSpinPanel = scene.vipSpinPanel;
  machine->floatingCoinObject = scene.coinLabel;
  machine->floatingVipObject = scene.vipLabel;
  machine->floatingVVipObject = scene.vvipLabel;
  // The count belongs to the choice area: shown with it, below its buttons.
  if (scene.bettingPanel && machine->lineMatchCountLabel) {
    engine::GameObject& count = machine->lineMatchCountLabel->gameObject();
    count.SetParent(scene.bettingPanel, false);
    count.transform().SetLocalPosition(kCountInChoice);
  }
}
