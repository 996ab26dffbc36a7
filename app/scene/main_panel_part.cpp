#include "app/scene/game_scene.h"

// FIXME: this part of the screen arrives with its panel.
void BuildMainPanel(GameScene&) {}
void LinkMainPanel(GameScene&) {}
