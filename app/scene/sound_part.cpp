// The sound of the game: the "SoundManager" object with the one audio source that plays every
// effect, a second one for the reels' stops, and the effects, synthesised here as the scene is
// built.

#include <memory>

#include "app/scene/game_scene.h"
#include "app/scene/sound_clips.h"
#include "engine/engine.h"
#include "engine/ui/audio_source.h"
#include "engine/ui/button.h"
#include "slot/SoundManager.h"

namespace {

std::shared_ptr<const engine::AudioClip> Share(engine::AudioClip clip) {
  return std::make_shared<const engine::AudioClip>(std::move(clip));
}

}  // namespace

// The game has one sound manager. When one is in the engine already (a test's, say, with clips
// of its own), the scene plays through it rather than hiding it behind a second one.
void BuildSound(GameScene&) {
  if (SoundManager::Instance()) return;
  engine::GameObject* object = engine::GameObject::Create("SoundManager");
  auto* sound = object->AddComponent<SoundManager>();
  sound->soundAudioSource = object->AddComponent<engine::AudioSource>();
  sound->rouletteClip = Share(sound_clips::Roulette());
  sound->lineMatchClip = Share(sound_clips::LineMatch());
  sound->coinGetClip = Share(sound_clips::CoinGet());
  sound->winClip = Share(sound_clips::Win());
  sound->loseClip = Share(sound_clips::Lose());
  sound->drawClip = Share(sound_clips::Draw());
  sound->reelStopClip = Share(sound_clips::ReelStop());
  sound->bigWinClip = Share(sound_clips::BigWin());
  sound->clickClip = Share(sound_clips::Click());
  engine::GameObject* reels = engine::GameObject::Create("ReelSound", object);
  sound->reelAudioSource = reels->AddComponent<engine::AudioSource>();
}

// Every part plays its effects through SoundManager::Instance(), so no other part holds a
// reference to the sound object. Every button of the scene, shown or hidden, clicks when it
// reacts to a press (a locked one stays silent, as it does nothing); run after every other link.
void LinkSound(GameScene&) {
  for (engine::GameObject* root : engine::Current().scene().rootObjects())
    for (engine::Button* button : root->GetComponentsInChildren<engine::Button>(true))
      button->onClick.Add([] {
        if (SoundManager* sound = SoundManager::Instance()) sound->PlayClick();
      });
}
