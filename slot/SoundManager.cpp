/*
 * Plays sound effects through two audio sources, one for the longer effects and one for the short
 * ticks. Every play reads the sound setting first, so switching sound off blocks new sounds but
 * ends none already running. Awake registers the component as the shared instance and OnDestroy
 * withdraws it.
 */
#include "slot/SoundManager.h"

#include <nlohmann/json.hpp>

#include "engine/scene/inspector.h"
#include "foundation/GameProperty.h"

void SoundManager::Awake() { instance_ = this; }

void SoundManager::OnDestroy() {
  // Cleared only while it still names this component, so a late destroy cannot unregister another
  // one that has run Awake since.
  if (instance_.get() == this) instance_.Reset();
}

void SoundManager::Play(std::shared_ptr<const engine::AudioClip> clip) {
  if (!GameProperty::Instance()->GetSoundOn()) return;
  engine::AudioSource* source = soundAudioSource.get();
  if (!source) return;  // not wired in the scene: nothing to play on
  source->clip = std::move(clip);
  source->Play();
}

namespace {
void PlayOn(engine::AudioSource* source, const std::shared_ptr<const engine::AudioClip>& clip) {
  if (!GameProperty::Instance()->GetSoundOn() || !source || !clip) return;
  source->clip = clip;
  source->Play();
}
}  // namespace

void SoundManager::PlayReelStop() { PlayOn(reelAudioSource.get(), reelStopClip); }

void SoundManager::PlayClick() { PlayOn(reelAudioSource.get(), clickClip); }

void SoundManager::StopIfPlaying(const std::shared_ptr<const engine::AudioClip>& clip) {
  engine::AudioSource* source = soundAudioSource.get();
  // The clip is compared by pointer, so an effect that has since taken its place on the source
  // plays on.
  if (source && clip && source->clip == clip && source->isPlaying()) source->Stop();
}

void SoundManager::RemapReferences(const engine::CloneMap& map) {
  // Where the map holds no copy of a source, the reference stays on the original.
  if (auto* copy = map.Find(soundAudioSource.get())) soundAudioSource = static_cast<engine::AudioSource*>(copy);
  if (auto* copy = map.Find(reelAudioSource.get())) reelAudioSource = static_cast<engine::AudioSource*>(copy);
}

void SoundManager::InspectorFields(nlohmann::json& out) const {
  Component::InspectorFields(out);
  out["soundAudioSource"] = engine::RefPath(soundAudioSource.get());
  out["reelAudioSource"] = engine::RefPath(reelAudioSource.get());
  auto clipName = [](const std::shared_ptr<const engine::AudioClip>& clip) {
    return clip ? nlohmann::json(clip->name) : nlohmann::json(nullptr);
  };
  out["rouletteClip"] = clipName(rouletteClip);
  out["lineMatchClip"] = clipName(lineMatchClip);
  out["coinGetClip"] = clipName(coinGetClip);
  out["winClip"] = clipName(winClip);
  out["loseClip"] = clipName(loseClip);
  out["drawClip"] = clipName(drawClip);
  out["reelStopClip"] = clipName(reelStopClip);
  out["bigWinClip"] = clipName(bigWinClip);
}
