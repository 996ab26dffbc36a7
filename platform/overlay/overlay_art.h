#pragma once
// Builders for the desktop stand-ins' screens over the game (payment sheet, video ad), in the
// game's art: design pixels of the 1080 x 1920 portrait screen around the parent's centre.

#include <string>

#include "engine/core/math.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Label;
}  // namespace engine

namespace platform::overlay_art {

inline constexpr engine::Color kShade{0, 0, 0, 0.6f};
inline constexpr engine::Color kGold{1.0f, 0.79f, 0.24f, 1};
inline constexpr int kSortingOrder = 1000;  // above every panel of the game

// A root object with its own canvas above the game, a PlatformOverlay (the game pauses while
// it is up) and a shade that catches every press meant for the game. Build under a BuildScope.
engine::GameObject* OverlayRoot(const std::string& name, const std::string& shadeName);
engine::GameObject* Place(const std::string& name, engine::GameObject* parent, engine::Vec2 at, engine::Vec2 size);
engine::Image* AddPicture(engine::GameObject* parent, const std::string& name, const std::string& sprite,
                          engine::Vec2 at, engine::Vec2 size);
engine::Label* AddText(engine::GameObject* parent, const std::string& name, const std::string& text, int fontSize,
                       engine::Vec2 at, engine::Vec2 size);
// A picture button with a caption child "Label" (none when the caption is empty).
engine::Button* AddButton(engine::GameObject* parent, const std::string& name, const std::string& sprite,
                          const std::string& caption, engine::Vec2 at, engine::Vec2 size);
// The game's dialog body of `size` as two mirrored halves (one picture that wide is drawn
// wrongly by the software renderer of screenshots); presses go through it.
void AddBody(engine::GameObject* window, engine::Vec2 size);

}  // namespace platform::overlay_art
