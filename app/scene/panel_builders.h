#pragma once
// Small builders for the screens' panels: objects placed in design pixels under a parent,
// labels, images, buttons with a caption, decoration that lets presses through, and the
// dimmed full-screen panel that modal screens sit on. Used by every part of the game screen.

#include <string>

#include "engine/core/math.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Label;
class Toggle;
}  // namespace engine

namespace panels {

// The design screen every layout is written for; anchors carry it to other shapes.
inline constexpr engine::Vec2 kDesignScreen{1080, 1920};

inline constexpr engine::Color kGold{1.0f, 0.79f, 0.24f, 1};
inline constexpr engine::Color kDim{0, 0, 0, 0.6f};  // behind a modal panel

engine::GameObject* Place(const std::string& name, engine::GameObject* parent, engine::Vec3 at, engine::Vec2 size);
engine::Label* AddLabel(const std::string& name, engine::GameObject* parent, engine::Vec3 at, engine::Vec2 size,
                        int fontSize, const std::string& text = "");
// `sprite` empty: a plain rectangle in `color`.
engine::Image* AddImage(const std::string& name, engine::GameObject* parent, engine::Vec3 at, engine::Vec2 size,
                        const std::string& sprite, engine::Color color = engine::Color::White());
// A picture that only decorates: presses go through it to what lies below.
engine::Image* AddDecoration(const std::string& name, engine::GameObject* parent, engine::Vec3 at, engine::Vec2 size,
                             const std::string& sprite);
// Symmetric art too wide to be one picture, as two halves under a plain object `name` of
// `size`: `halfSprite` (the left half) on the left and, mirrored, on the right. The software
// renderer of screenshots maps a picture wrongly once its width x width x height passes about
// 2^29 screen pixels (a full-screen picture, a dialog body); halves stay clear of that.
engine::GameObject* AddMirrored(const std::string& name, engine::GameObject* parent, engine::Vec3 at, engine::Vec2 size,
                                const std::string& halfSprite);
// A button with its picture (art drawn for a white tint) and a bold caption child "Label"
// (none when the caption is empty).
engine::Button* AddButton(const std::string& name, engine::GameObject* parent, engine::Vec3 at, engine::Vec2 size,
                          const std::string& sprite, const std::string& caption, int fontSize = 56);
// The caption of a button made by AddButton; null when it has none.
engine::Label* CaptionOf(engine::Button* button);
// The "IGNORE RACE" switch with its caption (two lines) on the left; hidden, since it shows with auto-spin.
engine::Toggle* AddIgnoreRaceSwitch(engine::GameObject* parent, engine::Vec3 at);
// Pins an object placed for the design screen to the top or the bottom edge of its parent (a
// full-screen panel or the canvas), or stretches it with the parent: see engine/ui/rect_anchor.h.
engine::GameObject* PinTop(engine::GameObject* object);
engine::GameObject* PinBottom(engine::GameObject* object);
engine::GameObject* Stretch(engine::GameObject* object);
// A full-screen object under the canvas that dims and blocks what lies below, with a
// centred dialog body "Box" of `boxSize`. Made inactive.
engine::GameObject* AddModalPanel(const std::string& name, engine::GameObject* canvas, engine::Vec2 boxSize);

}  // namespace panels
