/*
 * Builds overlay screens out of small parts. Place makes a child object with a position and size,
 * and the picture, text and button builders put their component on such an object and return it,
 * so the caller can set the rest. OverlayRoot makes the top object that the others are built
 * under.
 */
#include "platform/overlay/overlay_art.h"

#include "engine/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "platform/overlay/platform_overlay.h"

namespace platform::overlay_art {

engine::GameObject* OverlayRoot(const std::string& name, const std::string& shadeName) {
  auto* root = engine::GameObject::Create(name);
  root->AddComponent<engine::Canvas>()->sortingOrder = kSortingOrder;
  root->AddComponent<engine::CanvasScaler>();  // 1080 x 1920, fitted to the width
  root->AddComponent<PlatformOverlay>();
  // Centred on the root, the shade reaches 2000 units each way, well past the 540 and 960 of the
  // design screen, so a window of another shape is covered as well.
  Place(shadeName, root, {0, 0}, {4000, 4000})->AddComponent<engine::Image>()->color = kShade;
  return root;
}

// `at` is relative to the parent, so moving a window moves what was placed in it.
engine::GameObject* Place(const std::string& name, engine::GameObject* parent, engine::Vec2 at, engine::Vec2 size) {
  auto* object = engine::GameObject::Create(name, parent);
  object->transform().SetLocalPosition({at.x, at.y, 0});
  object->transform().size = size;
  return object;
}

engine::Image* AddPicture(engine::GameObject* parent, const std::string& name, const std::string& sprite,
                          engine::Vec2 at, engine::Vec2 size) {
  auto* image = Place(name, parent, at, size)->AddComponent<engine::Image>();
  image->sprite = sprite;
  return image;
}

engine::Label* AddText(engine::GameObject* parent, const std::string& name, const std::string& text, int fontSize,
                       engine::Vec2 at, engine::Vec2 size) {
  auto* label = Place(name, parent, at, size)->AddComponent<engine::Label>();
  label->text = text;
  label->fontSize = fontSize;
  label->bold = true;
  return label;
}

engine::Button* AddButton(engine::GameObject* parent, const std::string& name, const std::string& sprite,
                          const std::string& caption, engine::Vec2 at, engine::Vec2 size) {
  engine::Image* image = AddPicture(parent, name, sprite, at, size);
  // The caption is a child of the picture with the same centre and size, so it moves with the
  // button.
  if (!caption.empty()) AddText(&image->gameObject(), "Label", caption, 52, {0, 0}, size);
  return image->gameObject().AddComponent<engine::Button>();
}

void AddBody(engine::GameObject* window, engine::Vec2 size) {
  // Only the width is halved. For a body 800 wide, each half is 400 wide with its centre at -200
  // or 200, so the two meet at the window's centre line.
  const engine::Vec2 half{size.x / 2, size.y};
  AddPicture(window, "Left", "backgrounds/panel_half", {-size.x / 4, 0}, half)->raycastTarget = false;
  AddPicture(window, "Right", "backgrounds/panel_half", {size.x / 4, 0}, half)->raycastTarget = false;
  // The negative x scale flips the right half in place, putting its outer edge on the right.
  window->Find("Right")->transform().SetLocalScale({-1, 1, 1});
}

}  // namespace platform::overlay_art
