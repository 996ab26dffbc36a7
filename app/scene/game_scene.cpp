#include "app/scene/game_scene.h"

GameScene BuildGameScene(engine::Engine& engine) {
  GameScene scene;
  engine::Scene::BuildScope build(engine.scene());
  BuildCameraAndCanvas(scene);
  // Drawing order follows building order: the machine, then the panels, the dialogs on top.
  BuildSlotMachine(scene);
  BuildMainPanel(scene);
  BuildVipPanels(scene);
  BuildRacePanel(scene);
  BuildPaytable(scene);
  BuildScreens(scene);
  BuildSound(scene);
  LinkSlotMachine(scene);
  LinkMainPanel(scene);
  LinkVipPanels(scene);
  LinkRacePanel(scene);
  LinkScreens(scene);
  LinkAccountScreens(scene);
  LinkPaytable(scene);
  LinkSound(scene);
  return scene;
}
