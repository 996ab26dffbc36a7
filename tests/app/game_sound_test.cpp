// The game scene's sound: one sound manager with the six synthesised effects on its source,
// heard as the player spins.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/scene/game_scene.h"
#include "engine/ui/audio_source.h"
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

}  // namespace
