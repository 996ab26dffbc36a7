#include "app/scene/sound_clips.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace sound_clips {

namespace {

// One overtone of a voice: its frequency as a multiple of the note's, and its loudness.
struct Partial {
  float ratio;
  float gain;
};

// A rounded square (odd harmonics falling fast): the plain game tone.
constexpr Partial kSoft[] = {{1, 1}, {3, 0.22f}, {5, 0.08f}};
// A sawtooth's first harmonics: the buzz of the spinning reels.
constexpr Partial kBuzz[] = {{1, 1}, {2, 0.5f}, {3, 0.33f}, {4, 0.25f}};
// A struck bar: inharmonic overtones give chimes their shine.
constexpr Partial kBell[] = {{1, 1}, {2.76f, 0.4f}, {5.40f, 0.15f}};
// A small struck coin: overtones closer together and brighter.
constexpr Partial kMetal[] = {{1, 1}, {2.32f, 0.5f}, {4.25f, 0.25f}};

// Overtones above this are dropped rather than folding back as noise.
constexpr double kHighestHz = 0.45 * kSampleRate;

struct Note {
  float start = 0;                 // seconds from the clip's start
  float length = 0.1f;             // seconds, the release included
  float fromHz = 440, toHz = 440;  // the pitch glides evenly in octaves from one to the other
  float gain = 1;
  float attack = 0.005f;  // seconds of rise from silence
  float decay = 0;        // seconds for the level to fall to 1/e after the attack; 0 holds it
  float release = 0.01f;  // seconds of fall to silence at the note's end
  std::span<const Partial> voice = kSoft;
};

// The partials of one note. Each partial's phase is a unit vector (re, im) turned a little
// every sample: a few multiplications instead of a sine, which keeps the six clips to a few
// milliseconds. There are always kMaxPartials of them (unused ones silent), so the loops have a
// fixed length that the compiler unrolls and vectorises.
class Oscillators {
 public:
  static constexpr std::size_t kMaxPartials = 4;

  // Sets the partials of `voice` to a fundamental of `hz`; the phases go on where they are.
  void Tune(double hz, std::span<const Partial> voice) {
    for (std::size_t p = 0; p < kMaxPartials; ++p) {
      const double partialHz = p < voice.size() ? hz * voice[p].ratio : 0;
      const double angle = 2 * std::numbers::pi * partialHz / kSampleRate;
      cos_[p] = static_cast<float>(std::cos(angle)), sin_[p] = static_cast<float>(std::sin(angle));
      gain_[p] = p < voice.size() && partialHz < kHighestHz ? voice[p].gain : 0;
    }
  }
  // The sum of the partials now, then one sample on.
  float Next() {
    float value = 0;
    for (std::size_t p = 0; p < kMaxPartials; ++p) value += gain_[p] * im_[p];
    for (std::size_t p = 0; p < kMaxPartials; ++p) {
      const float turned = re_[p] * cos_[p] - im_[p] * sin_[p];
      im_[p] = re_[p] * sin_[p] + im_[p] * cos_[p];
      re_[p] = turned;
    }
    return value;
  }
  // Rounding must not let the vectors swell or shrink; called every block.
  void Renormalise() {
    for (std::size_t p = 0; p < kMaxPartials; ++p) {
      const float length = std::hypot(re_[p], im_[p]);
      re_[p] /= length, im_[p] /= length;
    }
  }

 private:
  // Single precision, four partials side by side: the compiler turns each loop into one
  // vector operation. Renormalised every block, the phases drift by far less than a cent.
  alignas(16) float re_[kMaxPartials] = {1, 1, 1, 1};
  alignas(16) float im_[kMaxPartials] = {};
  alignas(16) float cos_[kMaxPartials] = {1, 1, 1, 1};
  alignas(16) float sin_[kMaxPartials] = {};
  alignas(16) float gain_[kMaxPartials] = {};
};

// Samples between pitch updates of a glide (0.7 ms): finer than the ear follows.
constexpr std::size_t kBlock = 32;

// Mixes the note into `out`, which grows to hold it. The level rises linearly over the
// attack from silence and falls linearly to silence over the release, so notes never click.
void AddNote(std::vector<float>& out, const Note& note) {
  const auto first = static_cast<std::size_t>(note.start * kSampleRate);
  const auto count = static_cast<std::size_t>(note.length * kSampleRate);
  if (count == 0) return;
  out.resize(std::max(out.size(), first + count), 0.0f);
  const double octaves = std::log2(static_cast<double>(note.toHz) / note.fromHz);
  const double risePerSample = 1 / std::max(1.0, note.attack * double{kSampleRate});
  const double fallPerSample = 1 / std::max(1.0, note.release * double{kSampleRate});
  const auto attackEnd = static_cast<std::size_t>(note.attack * kSampleRate);
  const double decayPerSample = note.decay > 0 ? std::exp(-1 / (note.decay * kSampleRate)) : 1.0;
  Oscillators oscillators;
  double level = note.gain;  // decays after the attack
  for (std::size_t block = 0; block < count; block += kBlock) {
    const std::size_t end = std::min(block + kBlock, count);
    const double middle = static_cast<double>(block + end) / 2 / static_cast<double>(count);
    oscillators.Tune(note.fromHz * std::exp2(octaves * middle), note.voice);
    for (std::size_t i = block; i < end; ++i) {
      const double rise = static_cast<double>(i) * risePerSample;
      const double fall = static_cast<double>(count - i) * fallPerSample;
      out[first + i] += static_cast<float>(std::min({1.0, rise, fall}) * level * oscillators.Next());
      if (i >= attackEnd) level *= decayPerSample;
    }
    oscillators.Renormalise();
  }
}

// The clip from its notes, scaled so that it sounds as loud as every other: its level
// (SoundingLevel) is kClipLevel.
engine::AudioClip Mix(std::string name, std::span<const Note> notes) {
  engine::AudioClip clip;
  clip.name = std::move(name);
  clip.sampleRate = kSampleRate;
  for (const Note& note : notes) AddNote(clip.samples, note);
  const float level = SoundingLevel(clip);
  if (level > 0)
    for (float& s : clip.samples) s *= kClipLevel / level;
  return clip;
}

}  // namespace

float SoundingLevel(const engine::AudioClip& clip) {
  // 10 ms windows; the ones more than 20 dB below the loudest are the clip's fading tail.
  const std::size_t window = static_cast<std::size_t>(std::max(1, clip.sampleRate / 100));
  std::vector<double> powers;
  for (std::size_t i = 0; i < clip.samples.size(); i += window) {
    const std::size_t end = std::min(i + window, clip.samples.size());
    double sum = 0;
    for (std::size_t j = i; j < end; ++j) sum += double{clip.samples[j]} * clip.samples[j];
    powers.push_back(sum / static_cast<double>(end - i));
  }
  if (powers.empty()) return 0;
  const double gate = *std::max_element(powers.begin(), powers.end()) / 100;  // -20 dB
  double sum = 0;
  int counted = 0;
  for (double p : powers)
    if (p >= gate) sum += p, ++counted;
  return counted > 0 ? static_cast<float>(std::sqrt(sum / counted)) : 0.0f;
}

engine::AudioClip Roulette() {
  // As long as the longest spin, and a little more: the machine stops it at the last cell.
  constexpr float kLength = 3.6f;
  constexpr float kSpinUp = 0.6f;
  // The buzz of the reels climbs an octave and a half while the ticks speed up from 12 to
  // about 45 a second and brighten, like a wheel gathering speed; then the wheel runs on at
  // that speed, the buzz crossfading into a steady one.
  std::vector<Note> notes{{.length = kSpinUp + 0.05f,
                           .fromHz = 150,
                           .toHz = 450,
                           .gain = 0.3f,
                           .attack = 0.04f,
                           .release = 0.06f,
                           .voice = kBuzz},
                          {.start = kSpinUp - 0.01f,
                           .length = kLength - kSpinUp + 0.01f,
                           .fromHz = 450,
                           .toHz = 470,
                           .gain = 0.3f,
                           .attack = 0.06f,
                           .release = 0.12f,
                           .voice = kBuzz}};
  float interval = 0.085f;
  constexpr float kFastest = 0.022f;
  for (float at = 0; at + 0.03f < kLength - 0.1f; at += interval, interval = std::max(kFastest, interval * 0.88f)) {
    const float progress = std::min(1.0f, at / kSpinUp);
    const float hz = 1800 + 1400 * progress;
    notes.push_back({.start = at,
                     .length = 0.025f,
                     .fromHz = hz,
                     .toHz = hz * 0.85f,
                     .gain = 0.6f,
                     .attack = 0.0015f,
                     .decay = 0.006f,
                     .release = 0.004f,
                     .voice = kMetal});
  }
  return Mix("roulette", notes);
}

engine::AudioClip ReelStop() {
  // A low knock with a bright edge: a wheel caught by its catch.
  const Note notes[] = {
      {.length = 0.07f, .fromHz = 260, .toHz = 180, .gain = 0.8f, .attack = 0.003f, .decay = 0.015f, .release = 0.02f},
      {.length = 0.03f,
       .fromHz = 2400,
       .toHz = 2000,
       .gain = 0.35f,
       .attack = 0.003f,
       .decay = 0.004f,
       .release = 0.01f,
       .voice = kMetal},
  };
  return Mix("reelStop", notes);
}

engine::AudioClip Click() {
  // A light tick, higher and shorter than a reel's knock, so a press never sounds like a stop.
  const Note notes[] = {
      {.length = 0.045f,
       .fromHz = 1400,
       .toHz = 1100,
       .gain = 0.7f,
       .attack = 0.004f,
       .decay = 0.008f,
       .release = 0.02f},
  };
  return Mix("click", notes);
}

engine::AudioClip BigWin() {
  // Three rising chords (C, F, G) and a ringing C major on top, struck on bells.
  constexpr float kChords[][3] = {{523.25f, 659.26f, 783.99f},
                                  {698.46f, 880.00f, 1046.50f},
                                  {783.99f, 987.77f, 1174.66f},
                                  {1046.50f, 1318.51f, 1567.98f}};
  std::vector<Note> notes;
  for (int chord = 0; chord < 4; ++chord) {
    const bool top = chord == 3;
    for (float hz : kChords[chord])
      notes.push_back({.start = 0.16f * static_cast<float>(chord),
                       .length = top ? 0.9f : 0.2f,
                       .fromHz = hz,
                       .toHz = hz,
                       .gain = 0.35f,
                       .attack = 0.004f,
                       .decay = top ? 0.4f : 0.12f,
                       .release = top ? 0.2f : 0.04f,
                       .voice = kBell});
  }
  return Mix("bigWin", notes);
}

engine::AudioClip LineMatch() {
  // C6 E6 G6 C7, struck 70 ms apart and left to ring together.
  constexpr float kPitches[] = {1046.50f, 1318.51f, 1567.98f, 2093.00f};
  std::vector<Note> notes;
  for (int i = 0; i < 4; ++i)
    notes.push_back({.start = 0.07f * static_cast<float>(i),
                     .length = 0.45f,
                     .fromHz = kPitches[i],
                     .toHz = kPitches[i],
                     .gain = 0.5f,
                     .attack = 0.003f,
                     .decay = 0.15f,
                     .release = 0.05f,
                     .voice = kBell});
  return Mix("lineMatch", notes);
}

engine::AudioClip CoinGet() {
  // B6 then E7: the second ping higher, as a coin lands on a coin.
  const Note notes[] = {
      {.length = 0.18f,
       .fromHz = 1975.53f,
       .toHz = 1975.53f,
       .gain = 0.8f,
       .attack = 0.002f,
       .decay = 0.05f,
       .release = 0.03f,
       .voice = kMetal},
      {.start = 0.09f,
       .length = 0.22f,
       .fromHz = 2637.02f,
       .toHz = 2637.02f,
       .gain = 0.8f,
       .attack = 0.002f,
       .decay = 0.06f,
       .release = 0.04f,
       .voice = kMetal},
  };
  return Mix("coinGet", notes);
}

engine::AudioClip Win() {
  // C5 E5 G5 C6 a tenth of a second apart, the top note held.
  constexpr float kPitches[] = {523.25f, 659.26f, 783.99f, 1046.50f};
  std::vector<Note> notes;
  for (int i = 0; i < 4; ++i) {
    const bool top = i == 3;
    notes.push_back({.start = 0.1f * static_cast<float>(i),
                     .length = top ? 0.4f : 0.14f,
                     .fromHz = kPitches[i],
                     .toHz = kPitches[i],
                     .gain = 0.5f,
                     .attack = 0.006f,
                     .decay = top ? 0.3f : 0.25f,
                     .release = 0.04f});
  }
  return Mix("win", notes);
}

engine::AudioClip Lose() {
  // Down the A minor chord, E4 C4 A3, each note sagging as it sounds, the last sliding away.
  const Note notes[] = {
      {.length = 0.18f, .fromHz = 329.63f, .toHz = 311.13f, .gain = 0.5f, .attack = 0.008f, .release = 0.03f},
      {.start = 0.18f,
       .length = 0.18f,
       .fromHz = 261.63f,
       .toHz = 246.94f,
       .gain = 0.5f,
       .attack = 0.008f,
       .release = 0.03f},
      {.start = 0.36f,
       .length = 0.45f,
       .fromHz = 220.00f,
       .toHz = 185.00f,
       .gain = 0.5f,
       .attack = 0.008f,
       .decay = 0.4f,
       .release = 0.15f},
  };
  return Mix("lose", notes);
}

engine::AudioClip Draw() {
  // E5 then D5, short and equally loud: neither a win's climb nor a loss's fall.
  const Note notes[] = {
      {.length = 0.09f, .fromHz = 659.26f, .toHz = 659.26f, .gain = 0.5f, .attack = 0.005f, .release = 0.03f},
      {.start = 0.12f,
       .length = 0.09f,
       .fromHz = 587.33f,
       .toHz = 587.33f,
       .gain = 0.5f,
       .attack = 0.005f,
       .release = 0.03f},
  };
  return Mix("draw", notes);
}

}  // namespace sound_clips
