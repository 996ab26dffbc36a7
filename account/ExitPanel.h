#pragma once
// The settings and exit panel, opened by the back key when no other panel is open.
// FIXME: its sound switch, share, quit, account linking and promotion buttons arrive with
// the settings screen; until then it is an empty panel that the back key or its close button
// hides.

#include "ui/BackButtonSupportBehaviour.h"

class ExitPanel : public BackButtonSupportBehaviour {
  ENGINE_COMPONENT(ExitPanel)
};
