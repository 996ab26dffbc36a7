/*
 * Builds a screen from a camera and one canvas with two labels, the larger above the smaller. The
 * objects are made through the two helpers and the engine's factory, inside one build scope.
 */
#include "app/title_scene.h"

#include "engine/ui/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"

namespace app {

namespace {

engine::Color Rgb(int r, int g, int b) {
  // Scales 0-255 channels to 0-1: 255 gives 1 and 60 about 0.235. Alpha is fixed at opaque.
  return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f, 1};
}

engine::Label* AddLabel(engine::GameObject* canvas, const char* name, engine::Vec3 at, engine::Vec2 size) {
  engine::GameObject* object = engine::GameObject::Create(name, canvas);
  object->transform().SetLocalPosition(at);
  object->transform().size = size;
  return object->AddComponent<engine::Label>();
}

}  // namespace

void BuildTitleScene(engine::Engine& engine) {
  // Must come before the first Create: components wake only when this scope ends, by which time
  // texts, sizes and colours are set.
  engine::Scene::BuildScope build(engine.scene());

  auto* camera = engine::GameObject::Create("MainCamera")->AddComponent<engine::Camera>();
  camera->backgroundColor = Rgb(34, 42, 63);

  engine::GameObject* canvas = engine::GameObject::Create("Canvas");
  canvas->AddComponent<engine::Canvas>();
  canvas->AddComponent<engine::CanvasScaler>();

  engine::Label* title = AddLabel(canvas, "Title", {0, 160, 0}, {1000, 220});
  title->text = "Berrimax";
  title->fontSize = 150;
  title->bold = true;
  title->color = Rgb(255, 201, 60);

  engine::Label* status = AddLabel(canvas, "Status", {0, -40, 0}, {900, 160});
  status->text = "The slot machine is being built";
  status->fontSize = 52;
  status->color = Rgb(220, 226, 240);
}

}  // namespace app
