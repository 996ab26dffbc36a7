// The camera, the world root of the machine and the screen canvas. The machine is drawn in
// world units through the camera, which a CameraFrame aims and zooms so that the machine's
// frame fills the machine area: the part of the canvas between the top of the screen (wallet,
// shop, win display) and its bottom (console, spin controls), stretched with the screen.

#include "app/scene/game_scene.h"
#include "app/scene/panel_builders.h"
#include "engine/ui/camera.h"
#include "engine/ui/camera_frame.h"
#include "engine/ui/canvas.h"

namespace {

// The machine's frame (slot machine part) with a thin margin, in world units.
constexpr engine::Vec2 kMachineCentre{0, 1.5f};
constexpr engine::Vec2 kMachineView{6.4f, 6.4f};
// In design pixels: below the win display (y 535) and above the console (y -475).
constexpr engine::Vec3 kMachineAreaAt{0, 30, 0};
constexpr engine::Vec2 kMachineAreaSize{1080, 990};

}  // namespace

void BuildCameraAndCanvas(GameScene& scene) {
  auto* cameraObject = engine::GameObject::Create("Main Camera");
  scene.camera = cameraObject->AddComponent<engine::Camera>();
  scene.camera->orthographicSize = 9.6f;  // 1920 design pixels tall, until the frame fits it

  scene.machineRoot = engine::GameObject::Create("SlotMachine");

  scene.canvas = engine::GameObject::Create("Canvas");
  scene.canvas->AddComponent<engine::Canvas>();
  auto* scaler = scene.canvas->AddComponent<engine::CanvasScaler>();
  scaler->referenceResolution = {1080, 1920};
  scaler->matchWidthOrHeight = 0.0f;

  engine::GameObject* area =
      panels::Stretch(panels::Place("MachineArea", scene.canvas, kMachineAreaAt, kMachineAreaSize));
  auto* frame = cameraObject->AddComponent<engine::CameraFrame>();
  frame->area.Reset(area);
  frame->worldCentre = kMachineCentre;
  frame->worldSize = kMachineView;
}
