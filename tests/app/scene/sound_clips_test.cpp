// The synthesised sound effects: how long they last, how loud they get (all alike), that they
// start and end in silence, and that each sounds like what it stands for (a climb for a win, a fall for
// a loss, two separate sounds for the two pings and the two-tone blip).

#include "app/scene/sound_clips.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace {

// Pitch, roughly: zero crossings a second over the part of the clip between the fractions
// `from` and `to` of its length, halved.
double PitchBetween(const engine::AudioClip& clip, double from, double to) {
  const auto first = static_cast<std::size_t>(from * static_cast<double>(clip.samples.size()));
  const auto last = static_cast<std::size_t>(to * static_cast<double>(clip.samples.size()));
  int crossings = 0;
  for (std::size_t i = first + 1; i < last; ++i) crossings += (clip.samples[i - 1] < 0) != (clip.samples[i] < 0);
  return crossings / (static_cast<double>(last - first) / clip.sampleRate) / 2;
}

// Sharp attacks: the loudest sample of a 5 ms window beats the one 10 ms before by more than
// a quarter of the clip's peak (a run of such windows is one attack; before the clip is silence).
int Attacks(const engine::AudioClip& clip) {
  const std::size_t window = static_cast<std::size_t>(clip.sampleRate) / 200;
  float peak = 0;
  for (float s : clip.samples) peak = std::max(peak, std::abs(s));
  std::vector<float> loudest;
  for (std::size_t i = 0; i + window <= clip.samples.size(); i += window) {
    float peak = 0;
    for (std::size_t j = i; j < i + window; ++j) peak = std::max(peak, std::abs(clip.samples[j]));
    loudest.push_back(peak);
  }
  int attacks = 0;
  bool rising = false;
  for (std::size_t i = 0; i < loudest.size(); ++i) {
    const float before = i >= 2 ? loudest[i - 2] : 0.0f;
    const bool rises = loudest[i] - before > 0.25f * peak;
    attacks += rises && !rising;
    rising = rises;
  }
  return attacks;
}

enum class Pitch { Rises, Falls, Either };

struct Case {
  engine::AudioClip (*make)();
  const char* name;
  float shortest, longest;  // seconds
  Pitch pitch;              // from the first quarter of the sound to its last
  int attacks;              // 0: not counted
};

const Case kCases[] = {
    {sound_clips::Roulette, "roulette", 3.5f, 3.8f, Pitch::Either, 0},
    {sound_clips::LineMatch, "lineMatch", 0.3f, 1.0f, Pitch::Rises, 0},
    {sound_clips::CoinGet, "coinGet", 0.15f, 0.5f, Pitch::Rises, 2},
    {sound_clips::Win, "win", 0.3f, 1.0f, Pitch::Rises, 0},
    {sound_clips::Lose, "lose", 0.3f, 1.0f, Pitch::Falls, 0},
    {sound_clips::Draw, "draw", 0.1f, 0.5f, Pitch::Either, 2},
    {sound_clips::ReelStop, "reelStop", 0.04f, 0.1f, Pitch::Either, 1},
    {sound_clips::Click, "click", 0.02f, 0.08f, Pitch::Either, 1},
    {sound_clips::BigWin, "bigWin", 0.9f, 2.0f, Pitch::Rises, 0},
};

TEST(SoundClips, AreShortMonoClipsNamedForTheirEffect) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const engine::AudioClip clip = c.make();
    EXPECT_EQ(clip.name, c.name);
    EXPECT_EQ(clip.sampleRate, 44100);
    EXPECT_GE(clip.length(), c.shortest);
    EXPECT_LE(clip.length(), c.longest);
  }
}

TEST(SoundClips, PeakBelowFullScaleAndFadeInAndOutWithoutClicks) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const engine::AudioClip clip = c.make();
    ASSERT_FALSE(clip.samples.empty());
    float peak = 0, biggestStep = 0;
    for (std::size_t i = 0; i < clip.samples.size(); ++i) {
      peak = std::max(peak, std::abs(clip.samples[i]));
      if (i > 0) biggestStep = std::max(biggestStep, std::abs(clip.samples[i] - clip.samples[i - 1]));
    }
    EXPECT_LE(peak, 0.95f);  // no clip is clipped
    // A note cut off or started at full level jumps by about its level in one sample.
    EXPECT_LT(biggestStep, 0.7f * peak);
    // The first and last millisecond stay near silence: the clip does not start or stop on a click.
    const auto ms = static_cast<std::ptrdiff_t>(clip.sampleRate / 1000);
    auto loudest = [](auto from, auto to) {
      return std::abs(*std::max_element(from, to, [](float a, float b) { return std::abs(a) < std::abs(b); }));
    };
    EXPECT_LT(loudest(clip.samples.begin(), clip.samples.begin() + ms), 0.36f * peak);
    EXPECT_LT(loudest(clip.samples.end() - ms, clip.samples.end()), 0.07f * peak);
  }
}

// RMS over the sounding part of a clip: from its first to its last sample within 20 dB of its
// peak, so silence around a sound does not count. Measured here in its own way, not as the
// synthesis levels the clips.
double SoundingRms(const engine::AudioClip& clip) {
  float peak = 0;
  for (float s : clip.samples) peak = std::max(peak, std::abs(s));
  std::size_t first = 0, last = clip.samples.size();
  while (first < last && std::abs(clip.samples[first]) < peak / 10) ++first;
  while (last > first && std::abs(clip.samples[last - 1]) < peak / 10) --last;
  double sum = 0;
  for (std::size_t i = first; i < last; ++i) sum += double{clip.samples[i]} * clip.samples[i];
  return last > first ? std::sqrt(sum / static_cast<double>(last - first)) : 0;
}

// A race's beeps and the machine's chimes sound equally loud: every clip is within 3 dB (RMS)
// of every other.
TEST(SoundClips, AreLevelledWithinThreeDecibels) {
  double quietest = 1e9, loudest = 0;
  const char* quietestName = "";
  const char* loudestName = "";
  for (const Case& c : kCases) {
    const double rms = SoundingRms(c.make());
    if (rms < quietest) quietest = rms, quietestName = c.name;
    if (rms > loudest) loudest = rms, loudestName = c.name;
  }
  ASSERT_GT(quietest, 0);
  EXPECT_LE(20 * std::log10(loudest / quietest), 3.0)
      << loudestName << " at " << loudest << " against " << quietestName << " at " << quietest;
}

TEST(SoundClips, SoundLikeWhatTheyStandFor) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const engine::AudioClip clip = c.make();
    const double early = PitchBetween(clip, 0.05, 0.3), late = PitchBetween(clip, 0.6, 0.85);
    if (c.pitch == Pitch::Rises) {
      EXPECT_GT(late, early * 1.15) << early << " Hz, then " << late << " Hz";
    }
    if (c.pitch == Pitch::Falls) {
      EXPECT_LT(late, early * 0.87) << early << " Hz, then " << late << " Hz";
    }
    if (c.attacks > 0) {
      EXPECT_EQ(Attacks(clip), c.attacks);
    }
  }
}

}  // namespace
