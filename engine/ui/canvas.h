#pragma once
// The root of a user interface, and the scaler that fits its design size to the screen.
//
// Coordinates. The world is y-up with its origin at the centre of the screen, seen through the
// scene's Camera: orthographicSize is half the visible height in world units. The game is laid
// out at 100 design pixels per world unit, so the 1080 x 1920 design screen is 10.8 x 19.2
// units at orthographicSize 9.6.
//
// A user interface hangs under a root object carrying Canvas and CanvasScaler. Its children are
// placed in design pixels, origin at the canvas centre, y up. Every frame the scaler scales and
// places the canvas root so that a child's WORLD position is in world units: a child at design
// (x, y) lands at camera position + (x, y) * k, where
//   s = ScaleFor(screen width, screen height)          screen pixels per design pixel
//   p = screen height / (2 * orthographicSize)         screen pixels per world unit
//   k = s / p                                          world units per design pixel
// On the design screen (and any screen of its shape) with orthographicSize 9.6, k is 1/100.
// The canvas root's size becomes the screen in design pixels (width / s, height / s), so a
// layout can reach the screen's edges. So a flying icon can travel from a world-space reel
// cell to a label's world position with one tween.
//
// When the canvas root takes a new size (the first fit, a resized window) every RectAnchor
// below it is resolved again (rect_anchor.h): that is how a layout follows the screen's shape.

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine {

class Camera;

inline constexpr float kDesignPixelsPerUnit = 100.0f;    // design pixels per world unit
inline constexpr float kDefaultOrthographicSize = 9.6f;  // used when the scene has no camera

class Canvas : public Component {
  ENGINE_COMPONENT(Canvas)
 public:
  int sortingOrder = 0;  // canvases with a higher order draw on top
};

class CanvasScaler : public Component {
  ENGINE_COMPONENT(CanvasScaler)
 public:
  Vec2 referenceResolution{1080, 1920};
  // 0 fits the width, 1 the height, values between blend them (logarithmically).
  float matchWidthOrHeight = 0.0f;

  // Screen pixels per design unit for a screen of the given size.
  float ScaleFor(float screenWidth, float screenHeight) const;

  // Scales and places the canvas root for the engine's screen and the scene's camera (see the
  // top of this file). Only a root object is fitted; a nested canvas follows its parent.
  void Fit();

  // Fitted when shown, so positions read in Start are right, and after every frame's updates,
  // so a resized window or a changed match takes effect before drawing.
  void OnEnable() override { Fit(); }
  void LateUpdate() override { Fit(); }

  void InspectorFields(nlohmann::json& out) const override;

 private:
  Weak<Camera> camera_;  // the scene's camera, found on the first fit
  Vec2 laidOutSize_{};   // the root's size when the anchors were last resolved
};

}  // namespace engine
