#pragma once
// Small builders for the screens' panels: objects placed in design pixels under a parent,
// labels, images, buttons with a caption, and the dimmed full-screen panel that modal
// screens sit on. Used by the hub's screens and the VIP panels.

#include <string>

#include "engine/core/math.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Label;
}  // namespace engine

namespace panels {

inline constexpr engine::Color kGold{1.0f, 0.79f, 0.24f, 1};
inline constexpr engine::Color kDim{0, 0, 0, 0.6f};                    // behind a modal panel
inline constexpr engine::Color kBoxColor{0.11f, 0.13f, 0.24f, 0.97f};  // a panel's body
inline constexpr engine::Color kButtonColor{0.22f, 0.47f, 0.85f, 1};
inline constexpr engine::Color kQuietButtonColor{0.35f, 0.37f, 0.45f, 1};  // cancel, close

engine::GameObject* Place(const std::string& name, engine::GameObject* parent, engine::Vec3 at, engine::Vec2 size);
engine::Label* AddLabel(const std::string& name, engine::GameObject* parent, engine::Vec3 at, engine::Vec2 size,
                        int fontSize, const std::string& text = "");
// `sprite` empty: a plain rectangle in `color`.
engine::Image* AddImage(const std::string& name, engine::GameObject* parent, engine::Vec3 at, engine::Vec2 size,
                        const std::string& sprite, engine::Color color = engine::Color::White());
// A button with its picture and a bold caption child "Label" (none when the caption is empty).
engine::Button* AddButton(const std::string& name, engine::GameObject* parent, engine::Vec3 at, engine::Vec2 size,
                          const std::string& sprite, engine::Color color, const std::string& caption,
                          int fontSize = 56);
// The caption of a button made by AddButton; null when it has none.
engine::Label* CaptionOf(engine::Button* button);
// A full-screen object under the canvas that dims and blocks what lies below, with a
// centred body "Box" of `boxSize`. Made inactive.
engine::GameObject* AddModalPanel(const std::string& name, engine::GameObject* canvas, engine::Vec2 boxSize);

}  // namespace panels
