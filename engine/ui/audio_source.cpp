#include "engine/ui/audio_source.h"

#include <nlohmann/json.hpp>

#include "engine/engine.h"

namespace engine {

void AudioSource::Play() {
  if (!clip) return;
  // The newest plays only: an hour of auto-spin must not grow the list without end.
  if (history_.size() >= kHistoryLength) history_.erase(history_.begin());
  history_.push_back(clip->name);
  ++playSerial_;
  startedAt_ = Current().clock().unscaledTime();
  stopped_ = false;
}

void AudioSource::Stop() { stopped_ = true; }

bool AudioSource::isPlaying() const {
  if (stopped_ || !clip) return false;
  return Current().clock().unscaledTime() < startedAt_ + clip->length();
}

void AudioSource::InspectorFields(nlohmann::json& out) const {
  Component::InspectorFields(out);
  out["clip"] = clip ? nlohmann::json(clip->name) : nlohmann::json(nullptr);
  out["plays"] = playSerial_;
}

}  // namespace engine
