/*
 * Checks how sound effects share one audio source: a new clip replaces the one playing, and the
 * sound setting decides on each call whether anything starts. The source's history names the clips
 * it was given in order, which lets a test see an effect that was cut at once. The rest covers the
 * manager's life as a single published instance, including a copy made from a template.
 */
#include <gtest/gtest.h>

#include "engine/scene/inspector.h"
#include "foundation/GameProperty.h"
#include "slot/SoundManager.h"
#include "support/game_test.h"

namespace {

using SoundManagerTest = GameTest;

TEST_F(SoundManagerTest, PublishesItselfWhileInTheScene) {
  EXPECT_EQ(SoundManager::Instance(), nullptr);
  SoundManager* sound = MakeSoundManager();
  EXPECT_EQ(SoundManager::Instance(), sound);
  // Destroys at once, not at the end of a frame, so the next line can already expect the instance
  // to be gone.
  engine::DestroyImmediate(&sound->gameObject());
  EXPECT_EQ(SoundManager::Instance(), nullptr);
}

TEST_F(SoundManagerTest, ANewEffectCutsTheOnePlaying) {
  SoundManager* sound = MakeSoundManager();
  engine::AudioSource& source = *sound->soundAudioSource.get();
  sound->Play(sound->coinGetClip);
  sound->Play(sound->rouletteClip);  // a spin's stake and its start in one frame
  EXPECT_EQ(source.clip, sound->rouletteClip);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_EQ(source.history(), (std::vector<std::string>{"coinGetClip", "rouletteClip"}));
}

TEST_F(SoundManagerTest, SoundOffLeavesTheSourceAloneAndIsReadOnEveryPlay) {
  SoundManager* sound = MakeSoundManager();
  engine::AudioSource& source = *sound->soundAudioSource.get();
  sound->Play(sound->winClip);
  GameProperty::Instance()->SetSoundOn(false);
  // With sound off the call must return before touching the source; stopping it or swapping its
  // clip would cut winClip short.
  sound->Play(sound->loseClip);
  EXPECT_EQ(source.clip, sound->winClip);  // still the effect that was playing
  EXPECT_TRUE(source.isPlaying());
  // Counts the plays that started: 1 for winClip, none for the muted one.
  EXPECT_EQ(source.playSerial(), 1);

  GameProperty::Instance()->SetSoundOn(true);
  sound->Play(sound->drawClip);
  EXPECT_EQ(source.history(), (std::vector<std::string>{"winClip", "drawClip"}));
}

TEST_F(SoundManagerTest, UnwiredSourcePlaysNothing) {
  SoundManager* sound = MakeObject("Sound")->AddComponent<SoundManager>();
  sound->Play(nullptr);  // no source, no clip: nothing to do, nothing breaks
  SUCCEED();
}

TEST_F(SoundManagerTest, CopyOfATemplatePlaysOnItsOwnSource) {
  engine::GameObject* original = engine.resources().CreateTemplate("Sound");
  auto* source = original->AddComponent<engine::AudioSource>();
  auto* sound = original->AddComponent<SoundManager>();
  // Points the template's manager at the template's own source. Instantiating must redirect this
  // reference to the copy's source, or the copy would play through the template.
  sound->soundAudioSource = source;

  engine::GameObject* copy = engine.resources().Instantiate("Sound");
  auto* copied = copy->GetComponent<SoundManager>();
  // The copy is the published instance, although the template's manager was created first.
  EXPECT_EQ(SoundManager::Instance(), copied);
  EXPECT_EQ(copied->soundAudioSource.get(), copy->GetComponent<engine::AudioSource>());

  nlohmann::json fields;
  copied->InspectorFields(fields);
  EXPECT_EQ(fields["soundAudioSource"], "Sound");
  EXPECT_TRUE(fields["coinGetClip"].is_null());
}

}  // namespace
