/*
 * Builds the showcase screen as a tree of objects in code: a camera, a canvas, and on it the level
 * bar, the reels, the pay-line buttons, two steppers, the total, the spin button and two hidden
 * displays. Small helpers place an object and attach its image, label or button; each part's
 * builder returns the pieces that change later or writes them straight into the controller. The
 * controller therefore exists before the parts that fill it. Siblings are created back to front,
 * so the order of the calls decides what covers what.
 */
#include "app/scene/showcase_scene.h"

#include <cctype>
#include <string>

#include "app/scene/showcase_animations.h"
#include "engine/ui/button.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "slot/GameController.h"
#include "slot/ShowcaseDisplay.h"
#include "slot/SpinButton.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

constexpr int kIconCount = 7;  // showcase/icon_0 .. icon_6
// What a cell shows when no winning icon covers it, by cell index: never one of the
// combinations' symbols (1, 2, 5), so the winning lines stand out.
constexpr int kFillers[GameController::kCells] = {0, 3, 4, 6, 0, 3, 4, 6, 3, 0, 6, 4, 3, 0, 4};
// With 176-pixel cells this leaves a gap of 20 between neighbours.
constexpr float kReelPitch = 196;  // design pixels between reels, and between cells of a reel
constexpr float kCellSize = 176;
// The sum, 25, is also the highest sprite number asked for, since buttons are numbered on from row
// to row.
constexpr int kPayLineRows[] = {9, 8, 8};  // pay-line buttons per row, top row first
constexpr float kPayLinePitch = 112;
constexpr float kPayLineSize = 96;

// Takes channels from 0 to 255 and returns an opaque colour with channels from 0 to 1: 204 becomes
// 0.8.
engine::Color Rgb(int r, int g, int b) {
  return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f, 1};
}
const engine::Color kGold = Rgb(255, 204, 64);
const engine::Color kCream = Rgb(255, 244, 222);

// `at` is relative to the parent, so moving a panel takes its contents along.
GameObject* Place(const std::string& name, GameObject* parent, Vec3 at, Vec2 size) {
  GameObject* object = GameObject::Create(name, parent);
  object->transform().SetLocalPosition(at);
  object->transform().size = size;
  return object;
}

engine::Image* AddImage(GameObject* object, const std::string& sprite) {
  auto* image = object->AddComponent<engine::Image>();
  image->sprite = sprite;
  return image;
}

engine::Label* AddLabel(GameObject* parent, const std::string& name, Vec3 at, Vec2 size, const std::string& text,
                        int fontSize, engine::Color color, bool bold) {
  auto* label = Place(name, parent, at, size)->AddComponent<engine::Label>();
  label->text = text;
  label->fontSize = fontSize;
  label->color = color;
  label->bold = bold;
  label->wrap = false;
  return label;
}

// The image sits on the button's own object, so the returned button also leads to the object that
// further children and animators are attached to.
engine::Button* AddButton(GameObject* parent, const std::string& name, Vec3 at, Vec2 size, const std::string& sprite) {
  GameObject* object = Place(name, parent, at, size);
  AddImage(object, sprite);
  return object->AddComponent<engine::Button>();
}

// --- templates ---

// A winning icon with its sparkle; the controller copies one into a cell per grid value.
const GameObject* MakeIconTemplate(engine::Engine& engine, int index) {
  // One string serves as both the template's resource key and its sprite, so the two must keep the
  // same numbering.
  const std::string name = "showcase/icon_" + std::to_string(index);
  GameObject* icon = engine.resources().CreateTemplate(name);
  icon->SetName("Icon" + std::to_string(index));  // copies are named after the root; a path needs no '/'
  icon->transform().size = {kCellSize, kCellSize};
  AddImage(icon, name)->preserveAspect = true;
  showcase::SetUpIconAnimator(*icon->AddComponent<engine::Animator>());
  // Created in the template's own scene, not in the one being built, so that parent and child
  // belong together.
  GameObject* sparkle = GameObject::CreateIn(icon->scene(), "Sparkle");
  sparkle->SetParent(icon, false);
  sparkle->transform().size = {kCellSize + 24, kCellSize + 24};
  AddImage(sparkle, "showcase/sparkle")->raycastTarget = false;
  showcase::SetUpSparkleAnimator(*sparkle->AddComponent<engine::Animator>());
  return icon;
}

// --- parts of the screen ---

engine::Image* BuildLevelBar(GameObject* canvas) {
  GameObject* bar = Place("LevelBar", canvas, {20, 830, 0}, {820, 96});
  AddImage(bar, "showcase/level_bar");
  auto* fill = AddImage(Place("Fill", bar, {28, 0, 0}, {700, 46}), "showcase/level_bar_fill");
  // The bar starts empty; the caller keeps this image as the controller's level slider.
  fill->fillAmount = 0;
  AddImage(Place("LevelStar", canvas, {-380, 830, 0}, {140, 140}), "showcase/level_star");
  return fill;
}

// Fills the controller's slots and frames in one loop, so entry i of both lists means the same
// cell. Cells count down each reel before moving to the next: reel 2, row 1 is index 2 x 3 + 1 =
// 7, at the grid's centre, with filler icon 6.
void BuildMachine(GameObject* canvas, GameController& controller) {
  GameObject* machine = Place("Machine", canvas, {0, 330, 0}, {1040, 680});
  AddImage(machine, "showcase/machine_frame");
  GameObject* reels = Place("Reels", machine, {0, 0, 0}, {5 * kReelPitch, 3 * kReelPitch});
  controller._animator = reels->AddComponent<engine::Animator>();
  showcase::SetUpReelsAnimator(*controller._animator);
  // A sibling of the reels with the same centre, so one (x, y) fits both a cell and its frame.
  // Being outside "Reels", the frames do not take part in that object's motion, and they are drawn
  // above all five columns.
  GameObject* frames = Place("Frames", machine, {0, 0, 0}, {5 * kReelPitch, 3 * kReelPitch});

  for (int reel = 0; reel < GameController::kReels; ++reel) {
    // Reel 2 is the middle one: the centres run -392, -196, 0, 196, 392.
    const float x = (static_cast<float>(reel) - 2) * kReelPitch;
    GameObject* column = Place("Reel" + std::to_string(reel), reels, {x, 0, 0}, {kReelPitch - 8, 3 * kReelPitch + 12});
    AddImage(column, "showcase/reel_bg");
    for (int row = 0; row < GameController::kRows; ++row) {
      const int index = reel * GameController::kRows + row;
      // Row 0 is the top one, since y points up: 196, 0, -196.
      const float y = (1 - static_cast<float>(row)) * kReelPitch;
      GameObject* cell = Place("Cell" + std::to_string(index), column, {0, y, 0}, {kCellSize, kCellSize});
      AddImage(cell, "showcase/icon_" + std::to_string(kFillers[index]))->preserveAspect = true;
      controller._winningSlots.push_back(&cell->transform());
      GameObject* frame = Place("Frame" + std::to_string(index), frames, {x, y, 0}, {kCellSize + 16, kCellSize + 16});
      AddImage(frame, "showcase/frame")->raycastTarget = false;
      frame->SetActive(false);
      controller._winningFrames.push_back(frame);
    }
    // Drawn over the cells while the reel spins.
    GameObject* blur = Place("Blur" + std::to_string(reel), column, {0, 0, 0}, {kReelPitch - 8, 3 * kReelPitch});
    // Only the image is switched off; the object stays active, and its animator with it.
    AddImage(blur, "showcase/reel_blur_0")->SetEnabled(false);
    showcase::SetUpBlurAnimator(*blur->AddComponent<engine::Animator>(), reel);
  }
}

GameObject* BuildPayLines(GameObject* canvas) {
  GameObject* parent = Place("PayLines", canvas, {0, -185, 0}, {1040, 340});
  int line = 1;
  for (int row = 0; row < 3; ++row) {
    const int count = kPayLineRows[row];
    for (int k = 0; k < count; ++k) {
      // Centres each row whatever its count: nine buttons run from -448 to 448, eight from -392 to
      // 392. The division must be in floating point, or the 3.5 of an eight-button row would
      // become 3 and shift it by half a pitch.
      const float x = (static_cast<float>(k) - static_cast<float>(count - 1) / 2) * kPayLinePitch;
      const float y = (1 - static_cast<float>(row)) * 105;
      const std::string number = std::to_string(line);
      engine::Button* button =
          AddButton(parent, "Line" + number, {x, y, 0}, {kPayLineSize, kPayLineSize}, "showcase/line_" + number);
      GameObject* halo = Place("Halo", &button->gameObject(), {0, 0, 0}, {kPayLineSize + 28, kPayLineSize + 28});
      // The halo reaches 62 pixels from its button's centre, while the next row's buttons begin 57
      // away; it must not catch presses meant for what lies under it.
      AddImage(halo, "showcase/line_halo")->raycastTarget = false;
      halo->SetActive(false);
      showcase::SetUpPayLineAnimator(*button->gameObject().AddComponent<engine::Animator>());
      ++line;
    }
  }
  return parent;
}

// Borrowed pointers into the built tree, handed on to the controller; the struct owns nothing.
struct Stepper {
  engine::Label* value;
  engine::Button* minus;
  engine::Button* plus;
};

// A caption, a minus button, the value and a plus button on a panel.
Stepper BuildStepper(GameObject* canvas, const std::string& name, float x) {
  // `name` prefixes the object names and, in capitals, becomes the caption: "Bet" gives "BetMinus"
  // and "BET". At x = -270 and 270 the two panels leave 40 pixels between them.
  GameObject* panel = Place(name + "Panel", canvas, {x, -470, 0}, {500, 170});
  AddImage(panel, "showcase/panel");
  std::string caption = name;
  // std::toupper is undefined for negative values other than EOF, which a plain char may hold,
  // hence the cast to unsigned char.
  for (char& c : caption) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  AddLabel(panel, name + "Caption", {0, 52, 0}, {460, 50}, caption, 34, kCream, true);
  Stepper stepper;
  stepper.minus = AddButton(panel, name + "Minus", {-175, -18, 0}, {104, 104}, "showcase/button_minus");
  stepper.value = AddLabel(panel, name + "Text", {0, -18, 0}, {220, 90}, "", 66, engine::Color::White(), true);
  stepper.plus = AddButton(panel, name + "Plus", {175, -18, 0}, {104, 104}, "showcase/button_plus");
  return stepper;
}

// Only the amount's label is returned; the caption never changes after this.
engine::Label* BuildTotal(GameObject* canvas) {
  GameObject* panel = Place("TotalPanel", canvas, {0, -625, 0}, {760, 110});
  AddImage(panel, "showcase/panel");
  AddLabel(panel, "TotalCaption", {-185, 0, 0}, {340, 80}, "TOTAL BET", 40, kCream, true);
  return AddLabel(panel, "TotalBetText", {165, 0, 0}, {360, 90}, "", 66, kGold, true);
}

SpinButton* BuildSpinButton(GameObject* canvas) {
  GameObject* object = Place("SpinButton", canvas, {0, -800, 0}, {560, 210});
  AddImage(object, "showcase/spin_button");
  object->AddComponent<engine::Button>();  // the pressed look while held
  auto* spin = object->AddComponent<SpinButton>();
  spin->_spinText = AddLabel(object, "SpinText", {0, 24, 0}, {520, 110}, "SPIN", 80, engine::Color::White(), true);
  spin->_tipText = AddLabel(object, "TipText", {0, -58, 0}, {520, 50}, "hold for auto", 34, kCream, false);
  return spin;
}

struct DisplayLook {
  std::string name;
  std::string sprite;
  Vec3 at;
  Vec2 size;
  std::string text;
  int fontSize;
};

// The text area is inset by 60 pixels at each side and 40 above and below: a 940 x 340 display
// gives it 820 x 260. The display is deactivated last, once everything is attached.
GameObject* BuildDisplay(GameObject* canvas, const DisplayLook& look) {
  GameObject* display = Place(look.name, canvas, look.at, look.size);
  AddImage(display, look.sprite);
  display->AddComponent<ShowcaseDisplay>();
  showcase::SetUpDisplayAnimator(*display->AddComponent<engine::Animator>());
  AddLabel(display, "Text", {0, 0, 0}, {look.size.x - 120, look.size.y - 80}, look.text, look.fontSize, kGold, true);
  display->SetActive(false);
  return display;
}

}  // namespace

ShowcaseScene BuildShowcaseScene(engine::Engine& engine) {
  ShowcaseScene scene;
  // Lives until the function returns, so every object below is created within it.
  engine::Scene::BuildScope build(engine.scene());

  auto* camera = GameObject::Create("MainCamera")->AddComponent<engine::Camera>();
  camera->backgroundColor = Rgb(24, 12, 44);
  camera->orthographicSize = engine::kDefaultOrthographicSize;

  scene.canvas = GameObject::Create("Canvas");
  scene.canvas->AddComponent<engine::Canvas>();
  scene.canvas->AddComponent<engine::CanvasScaler>();
  AddImage(Place("Background", scene.canvas, {0, 0, 0}, {1080, 1920}), "showcase/background")->raycastTarget = false;

  scene.controller = GameObject::Create("GameController")->AddComponent<GameController>();
  GameController& c = *scene.controller;
  c._spinTime = 1.8f;
  // Pushed in index order, so a position in the list equals the icon's number.
  for (int i = 0; i < kIconCount; ++i) c._winningIcons.push_back(MakeIconTemplate(engine, i));

  c._levelSlider = BuildLevelBar(scene.canvas);
  BuildMachine(scene.canvas, c);
  c._payLinesParent = BuildPayLines(scene.canvas);
  const Stepper lines = BuildStepper(scene.canvas, "Lines", -270);
  c._linesText = lines.value;
  c._linesButtonMinus = lines.minus;
  c._linesButtonPlus = lines.plus;
  const Stepper bet = BuildStepper(scene.canvas, "Bet", 270);
  c._betText = bet.value;
  c._betButtonMinus = bet.minus;
  c._betButtonPlus = bet.plus;
  c._totalBetText = BuildTotal(scene.canvas);
  scene.spinButton = c._spinButton = BuildSpinButton(scene.canvas);
  // Drawn last, over everything they celebrate.
  c._bigWinAnimation =
      BuildDisplay(scene.canvas, {"BigWin", "showcase/big_win", {0, -185, 0}, {940, 340}, "BIG WIN!", 120});
  // Spans y 580 to 800, across the machine's top edge at 670 and the level bar's lower edge at
  // 782.
  c._levelUpAnimation =
      BuildDisplay(scene.canvas, {"LevelUp", "showcase/level_up", {0, 690, 0}, {720, 220}, "LEVEL UP!", 88});
  return scene;
}
