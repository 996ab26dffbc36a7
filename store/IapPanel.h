#pragma once
// The shop, opened by the shop button and by the shortage dialogs' OK.
// FIXME: the products and the free charges arrive with the shop screen; until then it is an
// empty panel that the back key or its close button hides.

#include "ui/BackButtonSupportBehaviour.h"

class IapPanel : public BackButtonSupportBehaviour {
  ENGINE_COMPONENT(IapPanel)
};
