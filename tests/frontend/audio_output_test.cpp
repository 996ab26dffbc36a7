#if BERRIMAX_HAS_SDL

#include "frontend/sdl/audio_output.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/engine.h"

namespace {

std::shared_ptr<engine::AudioClip> Clip(const char* name, float seconds, int rate) {
  auto clip = std::make_shared<engine::AudioClip>();
  clip->name = name;
  clip->sampleRate = rate;
  clip->samples.assign(static_cast<std::size_t>(seconds * static_cast<float>(rate)), 0.25f);
  return clip;
}

TEST(AudioOutput, ANewClipCutsThePlayingOneAndStopSilences) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);  // CI has no sound card
  engine::Engine engine;
  frontend::AudioOutput audio(engine.log());
  if (!audio.open()) GTEST_SKIP() << "no audio device here";
  auto* source = engine::GameObject::Create("Sound")->AddComponent<engine::AudioSource>();
  const auto update = [&] { audio.Update(engine.scene(), engine.clock().unscaledTime()); };

  // The device drains in real time; clips of seconds leave a loaded machine room to stall.
  source->clip = Clip("long", 3.0f, 22050);  // resampled to the device's rate
  source->Play();
  update();
  EXPECT_GT(audio.queuedSeconds(), 2.0);

  source->clip = Clip("short", 0.5f, 44100);
  source->Play();
  update();
  EXPECT_LE(audio.queuedSeconds(), 0.51);
  EXPECT_GT(audio.queuedSeconds(), 0.0);

  source->clip = Clip("long", 3.0f, 44100);
  source->Play();
  update();
  update();  // nothing new: the clip is not started again
  EXPECT_LE(audio.queuedSeconds(), 3.01);
  source->Stop();
  update();
  EXPECT_EQ(audio.queuedSeconds(), 0.0);
}

TEST(AudioOutput, MutedAndHiddenSourcesStayQuiet) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  engine::Engine engine;
  frontend::AudioOutput audio(engine.log());
  if (!audio.open()) GTEST_SKIP() << "no audio device here";
  auto* source = engine::GameObject::Create("Sound")->AddComponent<engine::AudioSource>();
  source->clip = Clip("coin", 1.0f, 44100);
  source->mute = true;
  source->Play();
  audio.Update(engine.scene(), 0);
  EXPECT_EQ(audio.queuedSeconds(), 0.0);

  source->mute = false;
  source->gameObject().SetActive(false);
  source->Play();
  audio.Update(engine.scene(), 0);
  source->gameObject().SetActive(true);
  audio.Update(engine.scene(), 0);  // showing the object does not replay what it played hidden
  EXPECT_EQ(audio.queuedSeconds(), 0.0);
}

}  // namespace

#endif
