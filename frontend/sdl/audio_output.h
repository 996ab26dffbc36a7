#pragma once
// Plays what the scene's audio sources play, on one SDL audio device: every new play
// (AudioSource::playSerial) cuts the clip that sounds and starts its own; a stopped or muted
// source falls silent. Without an audio device the game runs silent (one line in the log).

#include <SDL.h>

#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "engine/ui/audio_source.h"

namespace frontend {

class AudioOutput {
 public:
  explicit AudioOutput(engine::Log& log);
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;
  ~AudioOutput();

  // Called after each frame; `seconds` is the engine's unscaled time.
  void Update(const engine::Scene& scene, double seconds);

  bool open() const { return device_ != 0; }
  double queuedSeconds() const;  // sound handed to the device and not yet played

 private:
  void Start(engine::AudioSource& source);
  int LastSerial(const engine::AudioSource& source) const;

  SDL_AudioDeviceID device_ = 0;
  int rate_ = 44100;
  std::vector<std::pair<engine::Weak<engine::AudioSource>, int>> serials_;
  engine::Weak<engine::AudioSource> sounding_;
};

}  // namespace frontend
