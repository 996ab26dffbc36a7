#include "app/scene_registry.h"

#include "app/title_scene.h"

namespace app {

namespace {
constexpr SceneEntry kScenes[] = {
    // The title screen stands in for the game until the slot machine scene is wired.
    {"game", "the game", BuildTitleScene},
    {"title", "the title screen alone (a fixed scene for checks of the front end)", BuildTitleScene},
};
}  // namespace

std::span<const SceneEntry> Scenes() { return kScenes; }

const SceneEntry* FindScene(std::string_view name) {
  for (const SceneEntry& s : kScenes)
    if (s.name == name) return &s;
  return nullptr;
}

}  // namespace app
