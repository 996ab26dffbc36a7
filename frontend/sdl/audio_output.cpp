/*
 * Mirrors the scene's audio sources onto one SDL queue that holds a single clip at a time. Update,
 * run after each frame, compares every source's play serial with the one remembered from the
 * previous call and lets Start replace the queue when it changed. It then checks whether the
 * sounding source was stopped or muted. If no device could be opened, Update returns at once and
 * the queue reads as empty.
 */
#include "frontend/sdl/audio_output.h"

#include <algorithm>
#include <string>

namespace frontend {

namespace {

// The clip at the device's rate (linear interpolation), scaled by the volume.
std::vector<float> Resample(const engine::AudioClip& clip, int rate, float volume) {
  // Also keeps the divisions below from meeting a zero rate.
  if (clip.samples.empty() || clip.sampleRate <= 0) return {};
  // Source samples per output sample. A 22050 Hz clip on a 44100 Hz device gives 0.5, so 1000
  // samples become 2000, and output 3 reads position 1.5, halfway between samples 1 and 2.
  const double step = static_cast<double>(clip.sampleRate) / rate;
  const auto count = static_cast<std::size_t>(static_cast<double>(clip.samples.size()) / step);
  std::vector<float> out(count);
  for (std::size_t i = 0; i < count; ++i) {
    const double at = static_cast<double>(i) * step;
    const auto j = static_cast<std::size_t>(at);
    const float t = static_cast<float>(at - static_cast<double>(j));
    // The last sample has no right neighbour, so it is its own.
    const float a = clip.samples[j], b = clip.samples[std::min(j + 1, clip.samples.size() - 1)];
    out[i] = std::clamp((a + (b - a) * t) * volume, -1.0f, 1.0f);
  }
  return out;
}

}  // namespace

AudioOutput::AudioOutput(engine::Log& log) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log.Info(std::string("sound is off: ") + SDL_GetError());
    return;
  }
  SDL_AudioSpec want{}, have{};
  want.freq = rate_;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = 1024;
  // The final 0 allows no format changes: SDL converts if the hardware differs, so rate_, mono and
  // float stay true for everything queued.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!device_) {
    log.Info(std::string("sound is off: ") + SDL_GetError());
    // Undone here because the destructor does nothing while device_ is 0.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  // SDL opens devices paused.
  SDL_PauseAudioDevice(device_, 0);
}

AudioOutput::~AudioOutput() {
  if (!device_) return;
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

double AudioOutput::queuedSeconds() const {
  if (!device_) return 0;
  // One second is 4 * 44100 = 176400 bytes, so 88200 queued bytes read as 0.5.
  return static_cast<double>(SDL_GetQueuedAudioSize(device_)) / (sizeof(float) * static_cast<double>(rate_));
}

int AudioOutput::LastSerial(const engine::AudioSource& source) const {
  for (const auto& [weak, serial] : serials_)
    if (weak.get() == &source) return serial;
  return 0;  // a source seen for the first time: every play it made is new
}

void AudioOutput::Start(engine::AudioSource& source) {
  // Cleared before the mute and clip tests, so even a silent play cuts the previous clip.
  SDL_ClearQueuedAudio(device_);
  sounding_.Reset(&source);
  if (source.mute || !source.clip) return;
  const std::vector<float> samples = Resample(*source.clip, rate_, source.volume);
  if (!samples.empty()) SDL_QueueAudio(device_, samples.data(), static_cast<Uint32>(samples.size() * sizeof(float)));
}

void AudioOutput::Update(const engine::Scene& scene, double seconds) {
  if (!device_) return;
  std::vector<std::pair<engine::Weak<engine::AudioSource>, int>> serials;
  // Sources on hidden objects are followed too, so that showing them does not replay old plays.
  for (engine::GameObject* object : scene.AllObjects(true))
    for (engine::AudioSource* source : object->GetComponents<engine::AudioSource>()) {
      // Compared against the old list, while the serial goes into the new one whether or not it
      // started. Sources no longer in the scene drop out with the old list.
      if (source->playSerial() != LastSerial(*source) && source->isActiveAndEnabled()) Start(*source);
      serials.emplace_back(source, source->playSerial());
    }
  serials_ = std::move(serials);

  // A clip stopped (or muted) before its end falls silent at once.
  if (const engine::AudioSource* s = sounding_.get()) {
    // A clip that ran its full length is left alone so that its queued tail can finish. With a
    // start at 10 s and a length of 2 s, a source not playing at 11 s is cut, at 12.5 s it is not.
    const bool beforeEnd = s->clip && seconds < s->startedAt() + s->clip->length();
    if ((beforeEnd && !s->isPlaying()) || s->mute) {
      SDL_ClearQueuedAudio(device_);
      sounding_.Reset();
    }
  }
}

}  // namespace frontend
