#pragma once
// The login panel, which the game opens on.
// FIXME: the sign-in arrives with the login screen; until then the panel hides itself as soon
// as it is shown, uncovering the main panel.

#include "engine/scene/component.h"

class LoginPanel : public engine::Component {
  ENGINE_COMPONENT(LoginPanel)
 public:
  void OnEnable() override;
};
