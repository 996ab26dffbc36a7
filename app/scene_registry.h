#pragma once
// The scenes the game can start with (--scene NAME), by name. To add one, write a builder
// that creates its objects in engine.scene() (camera, canvas, panels, wiring) and add a line
// to the table in scene_registry.cpp. The builder runs inside a Scene::BuildScope, so the
// components' Awake and OnEnable wait until everything is wired.

#include <span>
#include <string_view>

#include "engine/engine.h"

namespace app {

using SceneBuilder = void (*)(engine::Engine&);

struct SceneEntry {
  std::string_view name;
  std::string_view description;  // one line for --help
  SceneBuilder build;
};

inline constexpr std::string_view kDefaultScene = "game";

std::span<const SceneEntry> Scenes();
// The scene of that name; null when there is none.
const SceneEntry* FindScene(std::string_view name);

}  // namespace app
