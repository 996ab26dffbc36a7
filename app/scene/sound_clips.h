#pragma once
// The machine's sound effects, synthesised when the scene is built so that the game ships no
// audio files. Each is a short mono clip at 44100 Hz, named after its effect, that rises from
// silence and falls back to it (no clicks at either end). All are levelled to one loudness,
// kClipLevel as SoundingLevel measures it, so no effect stands out from the others.
// Making them all costs a few milliseconds.

#include "engine/ui/audio_source.h"

namespace sound_clips {

inline constexpr int kSampleRate = 44100;
inline constexpr float kClipLevel = 0.17f;  // the sounding level of every clip (RMS)

// The RMS of the clip's sounding part: its 10 ms windows within 20 dB of its loudest one, so a
// chime's long quiet tail does not make it seem softer than a short blip.
float SoundingLevel(const engine::AudioClip& clip);

// "roulette": a ticking whirr that speeds up and rises, then runs on as long as the longest
// spin (the slot machine stops it when the last cell stops)
engine::AudioClip Roulette();
engine::AudioClip LineMatch();  // "lineMatch": a bright chime arpeggio
engine::AudioClip CoinGet();    // "coinGet": two short metallic pings
engine::AudioClip Win();        // "win": a rising major arpeggio
engine::AudioClip Lose();       // "lose": a falling minor slide
engine::AudioClip Draw();       // "draw": a neutral two-tone blip
engine::AudioClip ReelStop();   // "reelStop": a short wooden click as a cell comes to rest
engine::AudioClip Click();      // "click": a short soft tick, every button's answer to a press
engine::AudioClip BigWin();     // "bigWin": a fanfare of rising chords and a ringing top

}  // namespace sound_clips
