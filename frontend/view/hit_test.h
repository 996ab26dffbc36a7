#pragma once
// Which control a press at a screen point reaches. The top-most object under the point that
// catches the pointer wins: a control (anything handling the pointer, or an input field) or
// an Image with raycastTarget. From there the press goes to the nearest control at or above
// it in the hierarchy, so an icon on a button presses the button, and a plain panel image
// blocks the controls beneath it.

#include "engine/core/math.h"
#include "engine/scene/scene.h"
#include "frontend/view/view.h"

namespace frontend {

// True when the object carries an enabled control.
bool IsControl(const engine::GameObject& object);

// The control object under the screen point, or null (nothing there, or blocked).
engine::GameObject* HitTest(const engine::Scene& scene, const View& view, engine::Vec2 screen);

// The top-most object under the screen point that catches the pointer (a control or a
// blocking picture), or null. HitTest goes from here to the control it belongs to.
engine::GameObject* TopCatcherAt(const engine::Scene& scene, const View& view, engine::Vec2 screen);

// The control a press on `object` reaches: the nearest control at or above it.
engine::GameObject* ControlOf(engine::GameObject* object);

// The screen point at the centre of the object's rectangle.
engine::Vec2 ScreenCentreOf(const View& view, const engine::GameObject& object);

}  // namespace frontend
