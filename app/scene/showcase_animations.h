#pragma once
// The showcase's animator set-ups: states, triggers and the clips that pose the objects.
// Every clip ends where the object rests, so a state left early leaves nothing askew.

#include "engine/ui/animator.h"

namespace showcase {

// The reels as a whole: "reels_start" dips them, "reels_end" lets them bounce to rest.
void SetUpReelsAnimator(engine::Animator& animator);
// One reel's motion blur: "start_blur" shows the streaked strip cycling, "stop_blur" hides it.
// `reel` staggers the cycle so that neighbouring reels do not move in step.
void SetUpBlurAnimator(engine::Animator& animator, int reel);
// A pay-line button: "Normal" at rest, "Highlighted" pulsing with its halo (child "Halo") on.
void SetUpPayLineAnimator(engine::Animator& animator);
// A winning icon: a gentle beat, played when its cell lights up.
void SetUpIconAnimator(engine::Animator& animator);
// The sparkle over a winning icon: turns and fades in and out; invisible at its start.
void SetUpSparkleAnimator(engine::Animator& animator);
// A celebration display: pops up when shown, then breathes until it closes.
void SetUpDisplayAnimator(engine::Animator& animator);

}  // namespace showcase
