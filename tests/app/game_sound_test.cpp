// The game scene's sound: one sound manager with the six synthesised effects on its source,
// heard as the player spins.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/scene/game_scene.h"
#include "engine/ui/audio_source.h"
#include "engine/ui/button.h"
#include "foundation/GameProperty.h"
#include "slot/SlotMachine.h"
#include "slot/SoundManager.h"
#include "support/game_test.h"

namespace {

using GameSound = GameTest;

TEST_F(GameSound, TheSceneCarriesTheSixEffectsOnOneSource) {
  BuildGameScene(engine);
  SoundManager* sound = SoundManager::Instance();
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(sound->gameObject().name(), "SoundManager");
  ASSERT_NE(sound->soundAudioSource.get(), nullptr);
  const std::shared_ptr<const engine::AudioClip> clips[] = {
      sound->rouletteClip, sound->lineMatchClip, sound->coinGetClip, sound->winClip, sound->loseClip, sound->drawClip};
  std::vector<std::string> names;
  for (const auto& clip : clips) {
    ASSERT_NE(clip, nullptr);
    EXPECT_GT(clip->length(), 0.1f) << clip->name;
    names.push_back(clip->name);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"roulette", "lineMatch", "coinGet", "win", "lose", "draw"}));
}

TEST_F(GameSound, ASpinIsHeard) {
  GameScene scene = BuildGameScene(engine);
  Step();
  scene.slotMachine->DoRoulette();
  // The stake's coin clip is cut by the roulette in the same frame.
  EXPECT_EQ(SoundManager::Instance()->soundAudioSource->history(), (std::vector<std::string>{"coinGet", "roulette"}));
}

// A press that a button reacts to clicks, on the second source so no effect is cut; with the
// sound off, it is silent. Buttons of hidden panels click too once they show.
TEST_F(GameSound, EveryButtonClicksWhenPressedUnlessTheSoundIsOff) {
  BuildGameScene(engine);
  Step();
  SoundManager* sound = SoundManager::Instance();
  const auto clicks = [sound] {
    int n = 0;
    for (const std::string& name : sound->reelAudioSource->history()) n += name == "click";
    return n;
  };
  const std::vector<engine::Button*> buttons = engine.scene().FindObjectsOfType<engine::Button>();
  ASSERT_GT(buttons.size(), 10u);
  for (engine::Button* button : buttons) {
    SCOPED_TRACE(button->gameObject().Path());
    const int before = clicks();
    if (button->Click()) {
      EXPECT_EQ(clicks(), before + 1);
    }
  }
  GameProperty::Instance()->SetSoundOn(false);
  const int before = clicks();
  ASSERT_TRUE(engine.scene().Find("Canvas/MainPanel/SpinPanel/AutoButton")->GetComponent<engine::Button>()->Click());
  EXPECT_EQ(clicks(), before) << "the sound is off";
}

}  // namespace
