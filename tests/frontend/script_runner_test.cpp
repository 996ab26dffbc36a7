/*
 * Runs parsed scripts against a small live scene and checks the exit code, the message and what
 * happened to the controls. SetUp builds the scene and steps the engine once; Run then parses a
 * text and gives it to a new ScriptRunner over the fixture's engine and pointer router. Engine and
 * router outlive each Run, so a press begun by one script can be released by the next. Button
 * clicks are appended by name to one string, which shows both which buttons fired and in what
 * order.
 */
#include "frontend/script/script_runner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "engine/ui/toggle.h"
#include "ui_scene.h"

namespace {

// Counts the frames in which the back key was down.
class BackKeyProbe : public engine::Component {
  ENGINE_COMPONENT(BackKeyProbe)
 public:
  int seen = 0;
  // Adds one for each frame that reports the key down, so a key reported in two frames would count
  // as 2 and fail the key test.
  void Update() override { seen += engine::Current().input().GetKeyDown(engine::Key::Escape) ? 1 : 0; }
};

class ScriptRun : public ::testing::Test {
 protected:
  void SetUp() override {
    auto addButton = [&](const char* name, float y) {
      auto* b = ui.Add(name, {0, y, 0}, {200, 80})->AddComponent<engine::Button>();
      // The parameter hides the fixture's input field of the same name. The lambda copies the
      // pointer, which stays valid because the callers pass string literals.
      b->onClick.Add([this, name] { clicks += name; });
      return b;
    };
    addButton("Ok", 0);
    addButton("Locked", 100)->interactable = false;
    addButton("Hidden", 200)->gameObject().SetActive(false);
    sound = ui.Add("Sound", {0, -100, 0}, {120, 60})->AddComponent<engine::Toggle>();
    name = ui.Add("Name", {0, -200, 0}, {600, 80})->AddComponent<engine::InputField>();
    name->onEndEdit.Add([this](const std::string& t) { submitted = t; });
    ui.Add("Score", {0, 400, 0}, {300, 80})->AddComponent<engine::Label>()->text = "0";
    // Two objects share both name and parent, so the bare name is ambiguous and a script using it
    // must be refused.
    ui.Add("Twin", {0, 0, 0}, {1, 1});
    ui.Add("Twin", {0, 0, 0}, {1, 1});
    addButton("Under", 600);
    ui.Add("Sheet", {0, 600, 0}, {400, 200})->AddComponent<engine::Image>();  // drawn above Under
    addButton("Away", 1200);                                                  // below the screen's top
    probe = engine::GameObject::Create("Probe")->AddComponent<BackKeyProbe>();
    ui.engine.Step();
  }

  // A parse failure is recorded but does not stop the test, because gtest's ASSERT macros cannot
  // be used in a function that returns a value. The runner is still called afterwards.
  frontend::ScriptOutcome Run(const char* text) {
    frontend::Script script;
    std::string error;
    EXPECT_TRUE(frontend::ParseScript(text, "s.txt", &script, &error)) << error;
    frontend::ScriptRunner runner(ui.engine, router);
    return runner.Run(script);
  }

  UiScene ui;
  frontend::PointerRouter router;
  engine::Toggle* sound = nullptr;
  engine::InputField* name = nullptr;
  BackKeyProbe* probe = nullptr;
  std::string clicks;
  std::string submitted;
};

TEST_F(ScriptRun, ClickReachesOnlyControlsAPlayerCouldPress) {
  const auto outcome = Run("click Ok\nclick Locked\nclick Canvas/Ok");
  EXPECT_EQ(outcome.exitCode, frontend::kScriptOk) << outcome.message;
  // Clicking the locked button is no script error; the command succeeds and the button ignores it.
  // The two clicks come from the bare name and from the path from the root, which find the same
  // object.
  EXPECT_EQ(clicks, "OkOk");
}

TEST_F(ScriptRun, APressNoPlayerCouldMakeStopsTheRunNamingWhatIsInTheWay) {
  const struct {
    const char* script;
    const char* message;
  } cases[] = {
      {"click Under", "s.txt:1: 'Under' is covered at its centre by 'Canvas/Sheet'"},
      {"pointer-down Under", "s.txt:1: 'Under' is covered at its centre by 'Canvas/Sheet'"},
      {"click Hidden", "s.txt:1: 'Hidden' is not shown, so it cannot be pressed"},
      {"click Away", "s.txt:1: 'Away' has its centre off the screen"},
  };
  // All rows use one scene, so the check after the loop covers the four refused presses together.
  // The pointer-down row shows that a bare press is held to the same rule as a full click.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    const auto outcome = Run(c.script);
    EXPECT_EQ(outcome.exitCode, frontend::kScriptError);
    EXPECT_EQ(outcome.message, c.message);
  }
  EXPECT_EQ(clicks, "");
}

TEST_F(ScriptRun, TapPressesWhatIsOnTopAtDesignCoordinates) {
  // Ok is 200 by 80 around the origin, so it spans -100 to 100 across and -40 to 40 up, and the
  // first two taps hit it. The others meet Locked at y 100, Sheet lying over Under at y 600, and
  // nothing at x 500. A tap that clicks nothing still succeeds.
  EXPECT_EQ(Run("tap 0 0\ntap 90 -30\ntap 0 100\ntap 0 600\ntap 500 0").exitCode, frontend::kScriptOk);
  EXPECT_EQ(clicks, "OkOk") << "the locked button, the sheet and the empty screen take their taps";

  // On a smaller screen of the same shape the design point lands on the same control.
  ui.engine.screen() = {540, 960, 160};
  // The step gives the fitted canvas a frame to take up the new screen size before the tap.
  ui.engine.Step();
  // The point lies just inside a corner of Ok, whose edges are at -100 and 40. A tap that did not
  // shrink with the screen would miss the button.
  EXPECT_EQ(Run("tap -95 35").exitCode, frontend::kScriptOk);
  EXPECT_EQ(clicks, "OkOkOk");
}

TEST_F(ScriptRun, PressAndReleaseClickOnlyOnTheSameControl) {
  // Releasing on Locked ends the press without a click, so the later release on Ok has nothing
  // left to complete.
  EXPECT_EQ(Run("pointer-down Ok\npointer-up Locked\npointer-up Ok").exitCode, frontend::kScriptOk);
  EXPECT_EQ(clicks, "");
  EXPECT_FALSE(ui.engine.scene().Find("Ok")->GetComponent<engine::Button>()->pressed);
  // Press and release are split over two scripts here: the end of a script does not let go of the
  // button.
  EXPECT_EQ(Run("pointer-down Ok").exitCode, frontend::kScriptOk);
  EXPECT_TRUE(ui.engine.scene().Find("Ok")->GetComponent<engine::Button>()->pressed);
  EXPECT_EQ(Run("pointer-up Ok").exitCode, frontend::kScriptOk);
  EXPECT_EQ(clicks, "Ok");
}

TEST_F(ScriptRun, BadPathsAndMissingControlsStopTheRunWithCode2) {
  // A path must match at every step: Canvas/Nowhere/Ok is refused although an Ok exists elsewhere.
  // The first row has a good line before the bad one, which shows that the message carries the
  // failing line and not the first.
  const struct {
    const char* script;
    const char* message;
  } cases[] = {
      {"frames 1\nclick Nowhere", "s.txt:2: no object 'Nowhere' in the scene"},
      {"click Canvas/Nowhere/Ok", "s.txt:1: no object 'Canvas/Nowhere/Ok' in the scene"},
      {"click Twin", "s.txt:1: 'Twin' names 2 objects; give its path from the root"},
      {"click Score", "s.txt:1: 'Score' has nothing to press (no button, switch or input field)"},
      {"toggle Ok on", "s.txt:1: 'Ok' is not a switch"},
      {"type Score 12", "s.txt:1: 'Score' is not an input field"},
      {"expect Probe text x", "s.txt:1: 'Probe' has no text (no label or input field)"},
      {"expect Score interactable true", "s.txt:1: 'Score' has no button, switch or input field"},
      {"screenshot shot.png", "s.txt:1: screenshots need the drawing front end, which this build lacks"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    const auto outcome = Run(c.script);
    EXPECT_EQ(outcome.exitCode, frontend::kScriptError);
    EXPECT_EQ(outcome.message, c.message);
  }
}

TEST_F(ScriptRun, FailedExpectStopsWithCode1NamingTheLine) {
  const struct {
    const char* script;
    const char* message;
  } cases[] = {
      {"expect Score text 0\nexpect Score text 10\nclick Ok", "s.txt:2: expected Score text \"10\", found \"0\""},
      {"expect Hidden active true", "s.txt:1: expected Hidden active true, found false"},
      {"expect Locked interactable true", "s.txt:1: expected Locked interactable true, found false"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    const auto outcome = Run(c.script);
    // A failed expect has an exit code of its own, so a caller can tell a scene in the wrong state
    // from a script that cannot be carried out.
    EXPECT_EQ(outcome.exitCode, frontend::kScriptExpectFailed);
    EXPECT_EQ(outcome.message, c.message);
  }
  EXPECT_EQ(clicks, "");  // nothing after the failed line ran
}

TEST_F(ScriptRun, SwitchesAndInputFieldsActAsForAPlayer) {
  // The switch command sets a state and does not flip it, so asking for on twice leaves it on.
  // Typing appends: Ann and then a quoted Lee with a leading space give "Ann Lee".
  const auto outcome =
      Run("toggle Sound on\ntoggle Sound on\nexpect Sound interactable true\n"
          "type Name Ann\ntype Name \" Lee\"\nexpect Name text \"Ann Lee\"\nsubmit Name");
  EXPECT_EQ(outcome.exitCode, frontend::kScriptOk) << outcome.message;
  EXPECT_TRUE(sound->isOn());
  EXPECT_EQ(submitted, "Ann Lee");
  // Submitting also ends the editing, so the field gives up its focus.
  EXPECT_FALSE(name->focused);

  name->interactable = false;
  sound->interactable = false;
  // Controls that are not interactable swallow the commands: the script still succeeds, but text
  // and switch stay as they were.
  EXPECT_EQ(Run("type Name !\ntoggle Sound off").exitCode, frontend::kScriptOk);
  EXPECT_EQ(name->text(), "Ann Lee");
  EXPECT_TRUE(sound->isOn());
}

TEST_F(ScriptRun, ReturnSubmitsTheFieldBeingTypedIn) {
  // With no field being typed in, return is accepted and submits nothing.
  EXPECT_EQ(Run("key return").exitCode, frontend::kScriptOk);
  EXPECT_EQ(submitted, "");
  EXPECT_EQ(Run("type Name Ann\nkey return").exitCode, frontend::kScriptOk);
  EXPECT_EQ(submitted, "Ann");
  EXPECT_FALSE(name->focused);
}

TEST_F(ScriptRun, TimeAndKeysAdvanceTheEngine) {
  const auto before = ui.engine.clock().frameCount();
  EXPECT_EQ(Run("wait 0.5\nframes 3\nwait 0").exitCode, frontend::kScriptOk);
  // Half a second is 30 frames at 60 a second, three more are asked for by number, and a wait of 0
  // adds none: 33.
  EXPECT_EQ(ui.engine.clock().frameCount() - before, 33);
  EXPECT_EQ(Run("key back").exitCode, frontend::kScriptOk);
  EXPECT_EQ(probe->seen, 1);
  // The key command itself takes one frame, in which the probe sees the key.
  EXPECT_EQ(ui.engine.clock().frameCount() - before, 34);
}

TEST_F(ScriptRun, DumpWritesTheSceneAsJson) {
  const auto file = std::filesystem::temp_directory_path() / "berrimax_script_dump_test.json";
  const std::string script = "frames 2\ndump " + file.string();
  EXPECT_EQ(Run(script.c_str()).exitCode, frontend::kScriptOk);
  std::ifstream in(file);
  const auto dump = nlohmann::json::parse(in);
  // Removed before the checks, so a failed expectation leaves no file behind.
  std::filesystem::remove(file);
  // Three frames have passed: the step in SetUp and the two the script asks for.
  EXPECT_NEAR(dump["time"].get<double>(), 3.0 / 60.0, 1e-6);
  // Roots are listed in the order they were made, and UiScene makes the camera before the canvas.
  // Ok is the canvas's first child for the same reason, so reordering SetUp breaks these indices.
  EXPECT_EQ(dump["objects"][1]["name"], "Canvas");
  EXPECT_EQ(dump["objects"][1]["children"][0]["path"], "Canvas/Ok");

  const auto unwritable = Run("dump /nonexistent-dir/x.json");
  EXPECT_EQ(unwritable.exitCode, frontend::kScriptError);
  EXPECT_NE(unwritable.message.find("s.txt:1: cannot write /nonexistent-dir/x.json"), std::string::npos);
}

}  // namespace
