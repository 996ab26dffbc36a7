#pragma once
// One audio source. Playing a clip cuts the one that plays. The source keeps what it played,
// so tests can see it; the front end turns each play into sound.

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace engine {

// A short sound: mono samples in -1..1 at `sampleRate`.
struct AudioClip {
  std::string name;
  int sampleRate = 44100;
  std::vector<float> samples;
  float length() const {
    return sampleRate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(sampleRate) : 0;
  }
};

class AudioSource : public Component {
  ENGINE_COMPONENT(AudioSource)
 public:
  std::shared_ptr<const AudioClip> clip;
  float volume = 1.0f;
  bool mute = false;

  void Play();  // plays `clip` from its start
  void Stop();
  bool isPlaying() const;

  // The last kHistoryLength plays, oldest first (clip names), and a counter of every play
  // that the front end watches.
  static constexpr std::size_t kHistoryLength = 64;
  const std::vector<std::string>& history() const { return history_; }
  int playSerial() const { return playSerial_; }
  double startedAt() const { return startedAt_; }  // unscaled seconds of the last play

  void InspectorFields(nlohmann::json& out) const override;

 private:
  std::vector<std::string> history_;
  int playSerial_ = 0;
  double startedAt_ = -1;
  bool stopped_ = true;
};

}  // namespace engine
