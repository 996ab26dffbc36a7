#include "app/scene/game_scene.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas.h"

void BuildCameraAndCanvas(GameScene& scene) {
  auto* cameraObject = engine::GameObject::Create("Main Camera");
  scene.camera = cameraObject->AddComponent<engine::Camera>();
  scene.camera->orthographicSize = 9.6f;  // 1920 design pixels tall

  scene.machineRoot = engine::GameObject::Create("SlotMachine");

  scene.canvas = engine::GameObject::Create("Canvas");
  scene.canvas->AddComponent<engine::Canvas>();
  auto* scaler = scene.canvas->AddComponent<engine::CanvasScaler>();
  scaler->referenceResolution = {1080, 1920};
  scaler->matchWidthOrHeight = 0.0f;
}
