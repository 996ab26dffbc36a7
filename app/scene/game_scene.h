#pragma once
// Builds the game's one scene: camera, canvas, and every panel with its wiring and button
// bindings. The game and the tests build the same scene, so a test drives what a player sees.
//
// Each part of the screen has a file of its own with two steps: Build* creates its objects
// and components and records them here; Link* (run after every part is built) wires the
// references between parts and binds the buttons. Life-cycle calls wait until all is linked.
//
// Layout: the canvas children are placed in design pixels of the 1080 x 1920 portrait
// screen, origin at the centre, y up. World objects (the reel cells, the drawn lines) use
// world units of 100 design pixels, through the orthographic camera.

#include "engine/engine.h"

class BigWinBanner;
class ExitPanel;
class LoginPanel;
class RankPanel;
class IapPanel;
class SlotMachine;
class MainPanel;
class PaytablePanel;
class RacePanel;
class UIController;
class VipMainPanel;
class VipSelectPanel;

namespace engine {
class Camera;
}

struct GameScene {
  engine::Camera* camera = nullptr;
  engine::GameObject* canvas = nullptr;       // the screen canvas (mainCanvas)
  engine::GameObject* machineRoot = nullptr;  // world-space parent of the reels

  SlotMachine* slotMachine = nullptr;
  MainPanel* mainPanel = nullptr;
  RacePanel* racePanel = nullptr;
  UIController* uiController = nullptr;
  VipMainPanel* vipMainPanel = nullptr;
  VipSelectPanel* vipSelectPanel = nullptr;
  PaytablePanel* paytablePanel = nullptr;
  LoginPanel* loginPanel = nullptr;
  RankPanel* rankPanel = nullptr;
  ExitPanel* exitPanel = nullptr;
  BigWinBanner* bigWinBanner = nullptr;

  // Objects that one part creates and another part's component refers to.
  engine::GameObject* spinPanel = nullptr;     // normal-mode spin controls (main panel)
  engine::GameObject* vipSpinPanel = nullptr;  // VIP-mode spin controls (VIP panel)
  engine::GameObject* bettingPanel = nullptr;  // the HOLD / RACE choice area
  engine::GameObject* coinLabel = nullptr;     // wallet labels: where flying icons go
  engine::GameObject* vipLabel = nullptr;
  engine::GameObject* vvipLabel = nullptr;
};

// Builds the whole game scene in the current engine.
GameScene BuildGameScene(engine::Engine& engine);

// --- the parts (one file each) ---
void BuildCameraAndCanvas(GameScene& scene);
void BuildScreens(GameScene& scene);  // hub, notices, dialogs, back-key panels
void LinkScreens(GameScene& scene);
void BuildMainPanel(GameScene& scene);
void LinkMainPanel(GameScene& scene);
void BuildVipPanels(GameScene& scene);
void LinkVipPanels(GameScene& scene);
void BuildSlotMachine(GameScene& scene);
void LinkSlotMachine(GameScene& scene);
void BuildRacePanel(GameScene& scene);
void LinkRacePanel(GameScene& scene);
// The login, ranking and settings panels and the back-end component; BuildScreens calls it
// so they lie under the notices and dialogs. The link adds the main screen's RANK button.
void BuildAccountScreens(GameScene& scene);
void LinkAccountScreens(GameScene& scene);
void BuildSound(GameScene& scene);  // the sound manager and its synthesised effects
void LinkSound(GameScene& scene);
IapPanel* BuildShopPanel(GameScene& scene);  // with the purchaser and the ad controller
void BuildPaytable(GameScene& scene);        // the pay-table screen; the help buttons come with its link
void LinkPaytable(GameScene& scene);
