#pragma once
// The login panel, which the game opens on.
// FIXME: the sign-in arrives with the login screen; until then the panel starts the analytics
// check, as the login screen does, and hides itself at once, uncovering the main panel.

#include "engine/scene/component.h"

class LoginPanel : public engine::Component {
  ENGINE_COMPONENT(LoginPanel)
 public:
  void OnEnable() override;
};
