#pragma once
// A small user-interface scene for front-end tests: an engine with a screen of a chosen size,
// a camera and one fitted canvas; Add places objects on it in design pixels.

#include "engine/engine.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas.h"

struct UiScene {
  explicit UiScene(int width = 1080, int height = 1920) {
    engine.screen() = {width, height, 160};
    auto* cameraObject = engine::GameObject::Create("Camera");
    camera = cameraObject->AddComponent<engine::Camera>();
    camera->backgroundColor = engine::Color::Black();
    canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    scaler = canvas->AddComponent<engine::CanvasScaler>();
  }

  // An object at design position `at` with a rectangle of `size` design pixels.
  engine::GameObject* Add(const char* name, engine::Vec3 at, engine::Vec2 size, engine::GameObject* parent = nullptr) {
    engine::GameObject* o = engine::GameObject::Create(name, parent ? parent : canvas);
    o->transform().SetLocalPosition(at);
    o->transform().size = size;
    return o;
  }

  engine::Engine engine;
  engine::Camera* camera = nullptr;
  engine::GameObject* canvas = nullptr;
  engine::CanvasScaler* scaler = nullptr;
};
