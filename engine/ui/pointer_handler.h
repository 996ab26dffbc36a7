#pragma once
// A control that reacts to the pointer. The front end (or a headless script) sends a press
// when the pointer goes down on the control, a release to the control that got the press, and
// then a click when the pointer came up over that same control. A component that needs press
// and release (a button held to start something) implements this beside Component.

namespace engine {

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void OnPointerDown() {}
  virtual void OnPointerUp() {}
  virtual void OnPointerClick() {}
};

}  // namespace engine
