#pragma once
// The five-reel showcase on a scene of its own (--scene showcase): the level bar on top, the
// machine of five reels with three cells each, the 25 pay-line buttons, the line and bet
// steppers with the total, and the hold-to-auto spin button; the big-win and level-up
// displays wait hidden. It shares nothing with the game: no wallet, no panels, no store.
//
// Layout in design pixels of the 1080 x 1920 portrait canvas, origin at the centre, y up.

#include "engine/engine.h"

class GameController;
class SpinButton;

struct ShowcaseScene {
  GameController* controller = nullptr;
  SpinButton* spinButton = nullptr;
  engine::GameObject* canvas = nullptr;
};

// Builds the showcase in the current engine; its icon templates go to the engine's resources
// as "showcase/icon_0" and onwards.
ShowcaseScene BuildShowcaseScene(engine::Engine& engine);
