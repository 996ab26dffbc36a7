/*
 * Turns names, design-pixel positions and sizes into panel objects ready for wiring. The object
 * builders go through Place, which creates the object under its parent and sets its rectangle; the
 * label, image and button builders then add components and return the component, so callers reach
 * the object through gameObject(). The pinning helpers attach an anchor and return the same
 * object, so they can wrap a Place call. No state is kept between calls.
 */
#include "app/scene/panel_builders.h"

#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_anchor.h"
#include "engine/ui/toggle.h"

namespace panels {

engine::GameObject* Place(const std::string& name, engine::GameObject* parent, engine::Vec3 at, engine::Vec2 size) {
  engine::GameObject* object = engine::GameObject::Create(name, parent);
  object->transform().SetLocalPosition(at);
  object->transform().size = size;
  return object;
}

engine::Label* AddLabel(const std::string& name, engine::GameObject* parent, engine::Vec3 at, engine::Vec2 size,
                        int fontSize, const std::string& text) {
  auto* label = Place(name, parent, at, size)->AddComponent<engine::Label>();
  label->fontSize = fontSize;
  label->text = text;
  return label;
}

engine::Image* AddImage(const std::string& name, engine::GameObject* parent, engine::Vec3 at, engine::Vec2 size,
                        const std::string& sprite, engine::Color color) {
  auto* image = Place(name, parent, at, size)->AddComponent<engine::Image>();
  image->sprite = sprite;
  image->color = color;
  return image;
}

engine::Image* AddDecoration(const std::string& name, engine::GameObject* parent, engine::Vec3 at, engine::Vec2 size,
                             const std::string& sprite) {
  engine::Image* image = AddImage(name, parent, at, size, sprite);
  // Set here rather than in AddImage, because AddButton builds its picture with AddImage and that
  // picture has to receive the presses.
  image->raycastTarget = false;
  return image;
}

engine::GameObject* AddMirrored(const std::string& name, engine::GameObject* parent, engine::Vec3 at, engine::Vec2 size,
                                const std::string& halfSprite) {
  engine::GameObject* whole = Place(name, parent, at, size);
  const engine::Vec2 half{size.x / 2, size.y};
  // Each half is centred a quarter of the width from the middle, so the two meet at x 0. With an
  // 800 wide body, the halves are 400 wide at -200 and 200, covering -400 to 0 and 0 to 400.
  AddDecoration("Left", whole, {-size.x / 4, 0, 0}, half, halfSprite);
  AddDecoration("Right", whole, {size.x / 4, 0, 0}, half, halfSprite)->transform().SetLocalScale({-1, 1, 1});
  return whole;
}

engine::Button* AddButton(const std::string& name, engine::GameObject* parent, engine::Vec3 at, engine::Vec2 size,
                          const std::string& sprite, const std::string& caption, int fontSize) {
  engine::Image* image = AddImage(name, parent, at, size, sprite);
  auto* button = image->gameObject().AddComponent<engine::Button>();
  // CaptionOf finds this child by the name "Label", so the two must change together.
  if (!caption.empty()) AddLabel("Label", &image->gameObject(), {0, 0, 0}, size, fontSize, caption)->bold = true;
  return button;
}

// A null button gives null too. So does a button built with an empty caption whose text was added
// under another name, such as AutoButton with its AutoLabel.
engine::Label* CaptionOf(engine::Button* button) {
  engine::GameObject* caption = button ? button->gameObject().Find("Label") : nullptr;
  return caption ? caption->GetComponent<engine::Label>() : nullptr;
}

engine::GameObject* PinTop(engine::GameObject* object) {
  engine::RectAnchor::Attach(*object, engine::anchors::kTop, kDesignScreen);
  return object;
}

engine::GameObject* PinBottom(engine::GameObject* object) {
  engine::RectAnchor::Attach(*object, engine::anchors::kBottom, kDesignScreen);
  return object;
}

engine::GameObject* Stretch(engine::GameObject* object) {
  engine::RectAnchor::Attach(*object, engine::anchors::kStretch, kDesignScreen);
  return object;
}

// The dim stretches over the whole screen; the box stays in its centre.
engine::GameObject* AddModalPanel(const std::string& name, engine::GameObject* canvas, engine::Vec2 boxSize) {
  engine::Image* dim = AddImage(name, canvas, {0, 0, 0}, kDesignScreen, "", kDim);
  Stretch(&dim->gameObject());
  // The halves let presses through, so it is the dim behind them that stops a press on the body.
  AddMirrored("Box", &dim->gameObject(), {0, 0, 0}, boxSize, "backgrounds/panel_half");
  dim->gameObject().SetActive(false);
  return &dim->gameObject();
}

engine::Toggle* AddIgnoreRaceSwitch(engine::GameObject* parent, engine::Vec3 at) {
  engine::GameObject* object = Place("IgnoreRaceToggle", parent, at, {150, 70});
  auto* toggle = object->AddComponent<engine::Toggle>();
  // The caption spans x -245 to -85 and the switch begins at -75, so right alignment keeps the
  // text beside it.
  engine::Label* caption = AddLabel("Caption", object, {-165, 0, 0}, {160, 96}, 32, "IGNORE\nRACE");
  caption->alignment = engine::TextAlign::MiddleRight;
  caption->bold = true;
  // The caption is a child, so it hides and shows with the switch.
  object->SetActive(false);
  return toggle;
}

}  // namespace panels
