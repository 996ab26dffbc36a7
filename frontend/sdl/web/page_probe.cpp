// The page's window onto the scene, for its automated tests (tests/web): where an object is on
// the canvas, whether it is shown, and what its label says. It reads, never changes, the game.
#include <emscripten.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/engine.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "frontend/view/hit_test.h"
#include "frontend/view/view.h"

namespace {

engine::GameObject* FindObject(engine::Scene& scene, const std::string& path) {
  if (engine::GameObject* found = scene.Find(path)) return found;
  engine::GameObject* named = nullptr;
  if (path.find('/') == std::string::npos)
    for (engine::GameObject* o : scene.AllObjects(true))
      if (o->name() == path) {
        if (named) return nullptr;  // not unique: the path must say which
        named = o;
      }
  return named;
}

}  // namespace

// JSON: {"found": false} or {"found": true, "active": ..., "x": ..., "y": ..., "text": ...}, x
// and y the object's centre in canvas pixels. The text stays valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* berrimax_probe(const char* path) {
  static std::string answer;
  engine::Engine& engine = engine::Current();
  nlohmann::json out = {{"found", false}};
  if (engine::GameObject* object = FindObject(engine.scene(), path)) {
    const engine::Screen& screen = engine.screen();
    const frontend::View view = frontend::MakeView(engine.scene(), screen.width, screen.height);
    const engine::Vec2 centre = frontend::ScreenCentreOf(view, *object);
    out = {{"found", true}, {"active", object->activeInHierarchy()}, {"x", centre.x}, {"y", centre.y}};
    if (const auto* label = object->GetComponent<engine::Label>()) out["text"] = label->text;
    if (const auto* field = object->GetComponent<engine::InputField>()) out["text"] = field->text();
  }
  answer = out.dump();
  return answer.c_str();
}
