// A platform screen over the game pauses it, as the separate activity it is on a phone: the
// pause is heard once around it, the game's clock waits, and the back key is the overlay's.

#include "platform/overlay/platform_overlay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"

namespace {

// Keeps the pause calls in the order they came. Tests compare the whole list, so a second pause or
// a missing resume fails as surely as a wrong one.
class PauseRecorder : public engine::Component {
  ENGINE_COMPONENT(PauseRecorder)
 public:
  std::vector<std::string> heard;
  void OnApplicationPause(bool paused) override { heard.push_back(paused ? "pause" : "resume"); }
};

// A game piece that acts after a delay, as auto-spin's next spin does.
class DelayedSpin : public engine::Component {
  ENGINE_COMPONENT(DelayedSpin)
 public:
  int spins = 0;
  // Invoke takes the method by name, so it is registered here under the string the test passes.
  void Awake() override { RegisterMethod("Spin", &DelayedSpin::Spin); }
  void Spin() { ++spins; }
};

class PlatformOverlayTest : public ::testing::Test {
 protected:
  engine::GameObject* Overlay(const char* name) {
    auto* object = engine::GameObject::Create(name);
    object->AddComponent<platform::PlatformOverlay>();
    engine.Step();
    return object;
  }
  platform::PlatformOverlay* Of(engine::GameObject* object) {
    return object->GetComponent<platform::PlatformOverlay>();
  }

  // Declared before the recorder, whose initializer already creates a game object: members are
  // built in this order, so the engine exists by then.
  engine::Engine engine;
  PauseRecorder* recorder = engine::GameObject::Create("Game")->AddComponent<PauseRecorder>();
};

TEST_F(PlatformOverlayTest, TheGameIsPausedAndItsClockWaitsWhileTheOverlayIsUp) {
  auto* spin = recorder->gameObject().AddComponent<DelayedSpin>();
  engine.Step();
  spin->Invoke("Spin", 0.5f);

  auto* overlay = Overlay("Dialog");
  EXPECT_TRUE(platform::PlatformOverlay::AnyShown());
  EXPECT_EQ(recorder->heard, std::vector<std::string>{"pause"});
  // Four times the delay of 0.5: a clock still running would have let the spin through.
  engine.RunFor(2.0);
  EXPECT_EQ(spin->spins, 0) << "a delayed call of the game waits behind the overlay";

  overlay->SetActive(false);
  EXPECT_FALSE(platform::PlatformOverlay::AnyShown());
  EXPECT_EQ(recorder->heard, (std::vector<std::string>{"pause", "resume"}));
  EXPECT_EQ(engine.clock().timeScale, 1.0f);
  engine.RunFor(0.6);
  EXPECT_EQ(spin->spins, 1);
}

TEST_F(PlatformOverlayTest, NestedOverlaysPauseOnceAndResumeWhenTheLastGoes) {
  // Not the usual 1, so that a resume which simply set 1 would be caught at the end.
  engine.clock().timeScale = 0.5f;
  auto* first = Overlay("SignIn");
  auto* second = Overlay("PaymentSheet");
  // The overlay that began the pause goes first while the second is still up, so the game stays
  // paused at speed 0.
  first->SetActive(false);
  EXPECT_EQ(recorder->heard, std::vector<std::string>{"pause"});
  EXPECT_EQ(engine.clock().timeScale, 0.0f);
  // Destroying an overlay ends its hold on the game just as switching it off does.
  engine::DestroyImmediate(second);
  EXPECT_EQ(recorder->heard, (std::vector<std::string>{"pause", "resume"}));
  EXPECT_EQ(engine.clock().timeScale, 0.5f) << "the speed from before the first overlay comes back";
}

TEST_F(PlatformOverlayTest, TheBackKeyGoesToTheLatestOverlayOnly) {
  std::vector<std::string> backs;
  auto* below = Overlay("Below");
  auto* above = Overlay("Above");
  Of(below)->onBack = [&] { backs.push_back("below"); };
  Of(above)->onBack = [&] { backs.push_back("above"); };
  engine.input().PressKey(engine::Key::Escape);
  engine.Step();
  EXPECT_EQ(backs, std::vector<std::string>{"above"});

  // With the upper one off, the next press reaches the one below; the list grows by one entry, so
  // the upper handler stayed silent.
  above->SetActive(false);
  engine.input().PressKey(engine::Key::Escape);
  engine.Step();
  EXPECT_EQ(backs, (std::vector<std::string>{"above", "below"}));
}

}  // namespace
