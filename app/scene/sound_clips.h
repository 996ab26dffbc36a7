#pragma once
// The machine's six sound effects, synthesised when the scene is built so that the game ships
// no audio files. Each is a short mono clip at 44100 Hz, named after its effect, that rises
// from silence and falls back to it (no clicks at either end) and peaks at kClipPeak.
// Making all six costs a few milliseconds.

#include "engine/ui/audio_source.h"

namespace sound_clips {

inline constexpr int kSampleRate = 44100;
inline constexpr float kClipPeak = 0.7f;  // the loudest sample of every clip, leaving headroom

engine::AudioClip Roulette();   // "roulette": a ticking whirr that speeds up and rises, 0.6 s
engine::AudioClip LineMatch();  // "lineMatch": a bright chime arpeggio
engine::AudioClip CoinGet();    // "coinGet": two short metallic pings
engine::AudioClip Win();        // "win": a rising major arpeggio
engine::AudioClip Lose();       // "lose": a falling minor slide
engine::AudioClip Draw();       // "draw": a neutral two-tone blip

}  // namespace sound_clips
