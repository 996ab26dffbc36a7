#pragma once
// Base of the back-aware panels (settings and exit, shop, ranking, the VIP chooser, the
// promotion panel): shown, a panel goes on the back-key stack; hidden, it comes off again;
// the back key hides it.
//
// A derived panel with enable or disable handlers of its own calls these first.

#include "engine/scene/component.h"
#include "ui/BackButtonInterface.h"

class BackButtonSupportBehaviour : public engine::Component, public BackButtonInterface {
 public:
  void OnEnable() override;    // onto the stack
  void OnDisable() override;   // its own entry off the stack, even when it is not the top
  void BackAction() override;  // hides the panel (which runs OnDisable)
};
