#pragma once
// The machine's sound effects. One audio source plays every effect, so a new effect cuts off
// the one playing (a spin's stake plays the coin clip and the roulette clip in one frame, and
// only the roulette clip is heard). A second source plays the short ticks: the click of each
// reel cell coming to rest and the click of a pressed button, so they sound over the whirr and
// the effects instead of cutting them. The sound setting is read on
// every play.

#include <memory>

#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/ui/audio_source.h"

class SoundManager : public engine::Component {
  ENGINE_COMPONENT(SoundManager)
 public:
  // The one in the scene; set when the scene creates it, null while there is none.
  static SoundManager* Instance() { return instance_.get(); }

  engine::Weak<engine::AudioSource> soundAudioSource;  // plays every effect; wired in the scene
  engine::Weak<engine::AudioSource> reelAudioSource;   // plays the reel stops; wired in the scene

  std::shared_ptr<const engine::AudioClip> rouletteClip;   // a spin starts
  std::shared_ptr<const engine::AudioClip> lineMatchClip;  // a spin matched at least one line
  std::shared_ptr<const engine::AudioClip> coinGetClip;    // coins enter or leave the wallet
  std::shared_ptr<const engine::AudioClip> winClip;        // a race guess is won
  std::shared_ptr<const engine::AudioClip> loseClip;       // ... lost
  std::shared_ptr<const engine::AudioClip> drawClip;       // ... drawn
  std::shared_ptr<const engine::AudioClip> reelStopClip;   // a reel cell comes to rest
  std::shared_ptr<const engine::AudioClip> bigWinClip;     // a big win, or a race run to its end
  std::shared_ptr<const engine::AudioClip> clickClip;      // a button was pressed

  // With sound on, puts `clip` on the audio source and plays it from its start; with sound
  // off, leaves the source alone (an effect already playing goes on).
  void Play(std::shared_ptr<const engine::AudioClip> clip);
  // The same on the reel source.
  void PlayReelStop();
  void PlayClick();
  // Ends `clip` if it is the one the effect source is playing (the whirr at the last cell).
  void StopIfPlaying(const std::shared_ptr<const engine::AudioClip>& clip);

  void Awake() override;
  void OnDestroy() override;
  void RemapReferences(const engine::CloneMap& map) override;
  void InspectorFields(nlohmann::json& out) const override;

 private:
  static inline engine::Weak<SoundManager> instance_;
};
