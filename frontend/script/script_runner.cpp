/*
 * Carries out a parsed script on the engine, command by command, until one does not succeed; the
 * outcome then holds its code and a message with the source and line. Execute handles the commands
 * that name no scene object, and the others go through Resolve to Act or Expect. Clicks, presses
 * and switch changes pass through Reach, which tests what lies on top at the control's centre. An
 * unmet expectation has a different code from a command that could not be carried out.
 */
#include "frontend/script/script_runner.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>

#include "engine/scene/inspector.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/toggle.h"
#include "frontend/view/hit_test.h"

namespace frontend {

namespace {

// Written as a JSON string, so line breaks and quotes are escaped and leading or trailing spaces
// can be seen in the message.
std::string Quote(const std::string& text) { return nlohmann::json(text).dump(); }

bool HasPointerHandler(const engine::GameObject& object) {
  // The cast finds a component of any class that derives from PointerHandler, so new kinds of
  // control need no change here.
  for (const auto& c : object.components())
    if (dynamic_cast<const engine::PointerHandler*>(c.get())) return true;
  return false;
}

// The `interactable` setting of the object's control; false when it has none.
bool InteractableField(const engine::GameObject& object, bool* value) {
  // The first control found decides, in the order button, switch, input field. `value` is left
  // alone when there is none.
  if (const auto* b = object.GetComponent<engine::Button>()) return *value = b->interactable, true;
  if (const auto* t = object.GetComponent<engine::Toggle>()) return *value = t->interactable, true;
  if (const auto* f = object.GetComponent<engine::InputField>()) return *value = f->interactable, true;
  return false;
}

const char* BoolText(bool b) { return b ? "true" : "false"; }

// The object's path from its root, as a script names it.
std::string PathOf(const engine::GameObject& object) {
  std::string path = object.name();
  for (const engine::GameObject* o = object.parent(); o; o = o->parent()) path = o->name() + "/" + path;
  return path;
}

// Screen pixels per design pixel, from the scene's first fitted canvas (1 without one).
float DesignScale(const engine::Scene& scene, const engine::Screen& screen) {
  // Scalers on objects with a parent are passed over: only a root canvas sets the scale.
  for (const engine::CanvasScaler* scaler : scene.FindObjectsOfType<engine::CanvasScaler>())
    if (!scaler->gameObject().parent())
      return scaler->ScaleFor(static_cast<float>(screen.width), static_cast<float>(screen.height));
  return 1.0f;
}

}  // namespace

std::string DumpText(engine::Engine& engine) {
  return engine::DumpScene(engine.scene(), engine.clock().unscaledTime()).dump(2) + "\n";
}

// The file name "-" stands for standard output, which is flushed at once so the text keeps its
// place among other output.
bool WriteTextFile(const std::string& file, const std::string& text, std::string* error) {
  if (file == "-") {
    std::cout << text << std::flush;
    return true;
  }
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  // When the file could not be opened this writes nothing and the stream stays failed, so the one
  // test below covers opening and writing.
  out << text;
  // Flushed before the test: a full disk may show only when the buffer is written, and the
  // destructor would not report it.
  out.flush();
  if (!out) {
    *error = "cannot write " + file + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

ScriptOutcome ScriptRunner::Run(const Script& script) {
  for (const ScriptCommand& command : script.commands) {
    // Empty for each command. Act relies on this: after Reach gives null, an empty problem means a
    // hidden control and not an error.
    std::string problem;
    const int code = Execute(command, &problem);
    if (code != kScriptOk) return {code, script.source + ":" + std::to_string(command.line) + ": " + problem};
  }
  return {};
}

engine::GameObject* ScriptRunner::Resolve(const std::string& path, std::string* problem) const {
  engine::Scene& scene = engine_->scene();
  if (engine::GameObject* found = scene.Find(path)) return found;
  // The lookup has failed; this count only picks the message. A name without '/' borne by three
  // objects gives "names 3 objects", while a path with '/' is reported as not found.
  int named = 0;
  if (path.find('/') == std::string::npos)
    for (const engine::GameObject* o : scene.AllObjects(true)) named += o->name() == path ? 1 : 0;
  *problem = named > 1 ? "'" + path + "' names " + std::to_string(named) + " objects; give its path from the root"
                       : "no object '" + path + "' in the scene";
  return nullptr;
}

int ScriptRunner::Execute(const ScriptCommand& c, std::string* problem) {
  using Kind = ScriptCommand::Kind;
  switch (c.kind) {
    case Kind::Wait:
      engine_->RunFor(c.seconds);
      return kScriptOk;
    case Kind::Frames:
      engine_->RunFrames(c.frames);
      return kScriptOk;
    case Kind::Tap:
      return Tap(c);
    case Kind::Key:
      // Tested before `key`, which still holds Escape for select-all and would otherwise be
      // pressed. The frame runs even when no field has the focus.
      if (c.flag) {  // Ctrl+A, as in the window: it presses no key of the game's
        if (engine::InputField* field = router_->Focused(engine_->scene())) field->SelectAll();
        engine_->Step();
        return kScriptOk;
      }
      // As in the window: Return also submits the field being typed in.
      if (c.key == engine::Key::Return)
        if (engine::InputField* field = router_->Focused(engine_->scene())) field->Submit();
      // The key goes in before Step(), so the frame run here is the one that sees it.
      engine_->input().PressKey(c.key);
      engine_->Step();
      return kScriptOk;
    case Kind::Dump:
      return WriteTextFile(c.path, DumpText(*engine_), problem) ? kScriptOk : kScriptError;
    case Kind::Screenshot:
      if (!screenshot_) {
        *problem = "screenshots need the drawing front end, which this build lacks";
        return kScriptError;
      }
      return screenshot_(c.path, problem) ? kScriptOk : kScriptError;
    default:
      break;
  }
  // Looked up when the command runs, not when the script is read, so it can name objects that
  // earlier commands brought up.
  engine::GameObject* object = Resolve(c.path, problem);
  if (!object) return kScriptError;
  return c.kind == Kind::Expect ? Expect(c, *object, problem) : Act(c, *object, problem);
}

int ScriptRunner::Act(const ScriptCommand& c, engine::GameObject& object, std::string* problem) {
  using Kind = ScriptCommand::Kind;
  auto* field = object.GetComponent<engine::InputField>();
  if (c.kind == Kind::Toggle) {
    auto* toggle = object.GetComponent<engine::Toggle>();
    if (!toggle) {
      *problem = "'" + c.path + "' is not a switch";
      return kScriptError;
    }
    // A switch already in the wanted state is left alone, and whether it could be reached is not
    // asked: a covered switch passes here.
    if (toggle->isOn() == c.flag) return kScriptOk;
    engine::GameObject* target = Reach(c.path, object, problem);
    // Null without a problem is a hidden switch: the press does nothing and the script goes on.
    if (!target) return problem->empty() ? kScriptOk : kScriptError;
    router_->Click(target);
    return kScriptOk;
  }
  if (c.kind == Kind::Type || c.kind == Kind::Submit) {
    if (!field) {
      *problem = "'" + c.path + "' is not an input field";
      return kScriptError;
    }
    if (c.kind == Kind::Submit) {
      field->Submit();
    } else if (field->interactable && field->isActiveAndEnabled()) {
      // Focus comes before typing, so that a later key return or key select-all finds this field
      // through the router. A field that is locked or not active is skipped, and the command still
      // counts as done.
      router_->Focus(field);
      field->Type(c.text);
      router_->NoteTyping();
    }
    return kScriptOk;
  }
  // click, pointer-down, pointer-up
  if (!HasPointerHandler(object) && !field) {
    *problem = "'" + c.path + "' has nothing to press (no button, switch or input field)";
    return kScriptError;
  }
  // Does not go through Reach, so a control that was hidden or covered after the press does not
  // make the release fail.
  if (c.kind == Kind::PointerUp) {
    // Released where the control is, over whatever is there now (a dialog may have come up).
    router_->Release(HitTest(engine_->scene(), CurrentView(), ScreenCentreOf(CurrentView(), object)));
    return kScriptOk;
  }
  engine::GameObject* target = Reach(c.path, object, problem);
  if (!target) return problem->empty() ? kScriptOk : kScriptError;
  // Only click and pointer-down get this far; the other kinds have returned above.
  if (c.kind == Kind::Click) router_->Click(target);
  if (c.kind == Kind::PointerDown) router_->Press(target);
  return kScriptOk;
}

// Made anew on every call, so it follows the scene and screen size of the moment; a kept view
// could be out of date after a frame has run.
View ScriptRunner::CurrentView() const {
  const engine::Screen& screen = engine_->screen();
  return MakeView(engine_->scene(), screen.width, screen.height);
}

// What a player's press at the centre of `object` reaches: the object itself, or null with
// `problem` naming what is in the way. A hidden control is null with no problem: a player's
// press there reaches nothing, so the press does nothing, as on a locked button.
engine::GameObject* ScriptRunner::Reach(const std::string& path, engine::GameObject& object,
                                        std::string* problem) const {
  if (!object.activeInHierarchy()) return nullptr;
  const View view = CurrentView();
  const engine::Vec2 centre = ScreenCentreOf(view, object);
  // Comes before the search for what is on top, so a control outside the screen is reported as
  // that and not as one that catches no press. A centre exactly on the edge counts as inside.
  if (centre.x < 0 || centre.y < 0 || centre.x > view.width || centre.y > view.height) {
    *problem = "'" + path + "' has its centre off the screen";
    return nullptr;
  }
  // What lies on top is compared through its control, so a part that catches the press for
  // `object` counts as `object`. The control itself is returned, not the part.
  engine::GameObject* top = TopCatcherAt(engine_->scene(), view, centre);
  if (top && ControlOf(top) == &object) return &object;
  *problem = top ? "'" + path + "' is covered at its centre by '" + PathOf(*top) + "'"
                 : "'" + path + "' catches no press at its centre";
  return nullptr;
}

int ScriptRunner::Tap(const ScriptCommand& c) {
  const engine::Screen& screen = engine_->screen();
  const float scale = DesignScale(engine_->scene(), screen);
  // Design pixels are scaled and counted from the middle, and y is turned over because screen y
  // grows downward. On a 1080 by 1920 screen with scale 0.5, tap 100 200 lands at 540 + 50 = 590
  // and 960 - 100 = 860.
  const engine::Vec2 point{static_cast<float>(screen.width) / 2 + c.at.x * scale,
                           static_cast<float>(screen.height) / 2 - c.at.y * scale};
  // Takes whatever is at the point, without Reach, so a tap on an empty place is not an error.
  router_->Click(HitTest(engine_->scene(), CurrentView(), point));
  return kScriptOk;
}

int ScriptRunner::Expect(const ScriptCommand& c, engine::GameObject& object, std::string* problem) {
  using Property = ScriptCommand::Property;
  if (c.property == Property::Text) {
    std::string actual;
    // A label goes before an input field when an object has both.
    if (const auto* label = object.GetComponent<engine::Label>())
      actual = label->text;
    else if (const auto* field = object.GetComponent<engine::InputField>())
      actual = field->text();
    else {
      *problem = "'" + c.path + "' has no text (no label or input field)";
      return kScriptError;
    }
    // Compared exactly: case, spaces and line breaks all count.
    if (actual == c.text) return kScriptOk;
    *problem = "expected " + c.path + " text " + Quote(c.text) + ", found " + Quote(actual);
    return kScriptExpectFailed;
  }

  bool actual = false;
  const char* name = "active";
  if (c.property == Property::Active) {
    // An object whose parent is switched off reads as not active, even when its own switch is on.
    actual = object.activeInHierarchy();
  } else {
    name = "interactable";
    // Reads the control's own setting and not whether a press would reach it, so a covered or
    // hidden button can still be interactable. An object without a control is an error, not a
    // failed expectation.
    if (!InteractableField(object, &actual)) {
      *problem = "'" + c.path + "' has no button, switch or input field";
      return kScriptError;
    }
  }
  if (actual == c.flag) return kScriptOk;
  *problem = "expected " + c.path + " " + name + " " + BoolText(c.flag) + ", found " + BoolText(actual);
  return kScriptExpectFailed;
}

}  // namespace frontend
