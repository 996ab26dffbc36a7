/*
 * Keeps the fixed table of startable scenes and looks them up by exact, case-sensitive name;
 * callers get views and pointers into the table itself, which lasts the whole run.
 */
#include "app/scene_registry.h"

#include "app/scene/game_scene.h"
#include "app/scene/showcase_scene.h"

namespace app {

namespace {
constexpr SceneEntry kScenes[] = {
    {"game", "the game", [](engine::Engine& engine) { BuildGameScene(engine); }},
    {"showcase", "the five-reel showcase on its own", [](engine::Engine& engine) { BuildShowcaseScene(engine); }},
};
}  // namespace

std::span<const SceneEntry> Scenes() { return kScenes; }

const SceneEntry* FindScene(std::string_view name) {
  for (const SceneEntry& s : kScenes)
    if (s.name == name) return &s;
  return nullptr;
}

}  // namespace app
