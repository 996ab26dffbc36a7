#pragma once
// The panel that shows the maker's other games. It has no behaviour of its own: the scene
// shows it, and the back key or its close button hides it.

#include "ui/BackButtonSupportBehaviour.h"

class PromotionPanel : public BackButtonSupportBehaviour {
  ENGINE_COMPONENT(PromotionPanel)
};
