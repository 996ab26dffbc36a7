/*
 * Fills engine::Animator components with motions written as code instead of loaded clips. Each
 * set-up function adds named states and picks the default one; a state has a length in seconds, a
 * loop flag, the state that follows it and a function that poses the object. Poses are computed
 * from the time within the state, not added up from frame to frame, so uneven frames cause no
 * drift. Where there are triggers, their names are the contract with the code that fires them.
 */
#include "app/scene/showcase_animations.h"

#include <cmath>
#include <numbers>
#include <string>

#include "engine/scene/game_object.h"
#include "engine/ui/image.h"

namespace showcase {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Replaces the whole local scale, so an object animated through this must be designed to rest at
// scale 1.
void SetUniformScale(engine::GameObject& object, float scale) { object.transform().SetLocalScale({scale, scale, 1}); }

// 0 at both ends of [0, length], 1 in the middle.
float Hump(float seconds, float length) { return std::sin(kPi * seconds / length); }

// Overshoots a little before settling on 1 (an ease-out-back curve on 0..1).
float Overshoot(float t) {
  // Sets the size of the overshoot: with 1.7 the curve starts at 0, peaks near 1.10 at about t =
  // 0.58 and ends on exactly 1.
  constexpr float c = 1.7f;
  const float u = t - 1;
  return 1 + (c + 1) * u * u * u + c * u * u;
}

}  // namespace

void SetUpReelsAnimator(engine::Animator& animator) {
  constexpr float kLength = 0.3f;  // both moves fit in the spin's first and last steps
  constexpr float kDip = 28;       // design pixels
  // Read once, at set-up: the reels must already stand in their final place, since every pose is
  // an offset from this point.
  const engine::Vec3 rest = animator.gameObject().transform().localPosition();
  auto at = [rest](engine::GameObject& reels, float dy) {
    reels.transform().SetLocalPosition(rest + engine::Vec3{0, dy, 0});
  };
  animator.AddState("Idle", {0, false, "", [at](engine::GameObject& o, float) { at(o, 0); }});
  // Dips the reels by 28 at 0.15 s and has them back at rest at 0.3 s, so Idle takes over without
  // a jump.
  animator.AddState(
      "Start", {kLength, false, "Idle", [at](engine::GameObject& o, float s) { at(o, -kDip * Hump(s, kLength)); }});
  animator.AddState("End", {kLength, false, "Idle", [at](engine::GameObject& o, float s) {
                              // One full sine wave that fades out: about 21 below rest at t =
                              // 0.25, 7 above at t = 0.75, and at rest again at t = 1.
                              const float t = s / kLength;
                              at(o, -kDip * std::sin(2 * kPi * t) * (1 - t));
                            }});
  animator.AddTrigger("reels_start", "Start");
  animator.AddTrigger("reels_end", "End");
  animator.defaultState = "Idle";
}

void SetUpBlurAnimator(engine::Animator& animator, int reel) {
  constexpr int kFrames = 3;              // showcase/reel_blur_0 .. _2
  constexpr float kFrameSeconds = 0.05f;  // 20 pictures a second reads as fast motion
  animator.AddState("Still", {0, false, "", [](engine::GameObject& o, float) {
                                if (auto* image = o.GetComponent<engine::Image>()) image->SetEnabled(false);
                              }});
  animator.AddState("Blur", {kFrames * kFrameSeconds, true, "", [reel](engine::GameObject& o, float s) {
                               auto* image = o.GetComponent<engine::Image>();
                               if (!image) return;
                               // The reel number shifts the cycle so that neighbours differ: at
                               // 0.06 s reels 0, 1 and 2 show frames 1, 2 and 0. It must not be
                               // negative, or the remainder could name a picture below 0.
                               const int frame = (static_cast<int>(s / kFrameSeconds) + reel) % kFrames;
                               image->sprite = "showcase/reel_blur_" + std::to_string(frame);
                               image->SetEnabled(true);
                             }});
  animator.AddTrigger("start_blur", "Blur");
  animator.AddTrigger("stop_blur", "Still");
  animator.defaultState = "Still";
}

void SetUpPayLineAnimator(engine::Animator& animator) {
  constexpr float kBeat = 0.8f;
  auto halo = [](engine::GameObject& o, bool on) {
    if (engine::GameObject* h = o.Find("Halo")) h->SetActive(on);
  };
  // Both states set scale and halo alike, so a switch in mid-beat leaves nothing behind from the
  // other state.
  animator.AddState("Normal", {0, false, "", [halo](engine::GameObject& o, float) {
                                 SetUniformScale(o, 1);
                                 halo(o, false);
                               }});
  animator.AddState("Highlighted", {kBeat, true, "", [halo](engine::GameObject& o, float s) {
                                      SetUniformScale(o, 1 + 0.14f * Hump(s, kBeat));
                                      halo(o, true);
                                    }});
  animator.AddTrigger("Normal", "Normal");
  animator.AddTrigger("Highlighted", "Highlighted");
  animator.defaultState = "Normal";
}

void SetUpIconAnimator(engine::Animator& animator) {
  constexpr float kBeat = 0.7f;
  animator.AddState(
      "Win", {kBeat, true, "", [](engine::GameObject& o, float s) { SetUniformScale(o, 1 + 0.1f * Hump(s, kBeat)); }});
  animator.defaultState = "Win";
}

void SetUpSparkleAnimator(engine::Animator& animator) {
  constexpr float kCycle = 1.2f;
  animator.AddState("Twinkle", {kCycle, true, "", [](engine::GameObject& o, float s) {
                                  // Squaring keeps the sparkle faint for longer: a quarter into
                                  // the cycle the alpha is 0.5, not 0.71. It is 0 at both ends,
                                  // which hides the jump from -90 degrees back to 0 when the loop
                                  // restarts.
                                  const float h = Hump(s, kCycle);
                                  if (auto* image = o.GetComponent<engine::Image>()) image->color.a = h * h;
                                  o.transform().SetLocalEulerAngles({0, 0, -90 * s / kCycle});
                                }});
  animator.defaultState = "Twinkle";
}

void SetUpDisplayAnimator(engine::Animator& animator) {
  constexpr float kPop = 0.45f;
  constexpr float kBreath = 1.0f;
  // Grows from scale 0.2 to a peak of about 1.08 and settles on 1, where Glow begins its swing
  // between 1 and 1.04.
  animator.AddState("Show", {kPop, false, "Glow", [](engine::GameObject& o, float s) {
                               SetUniformScale(o, 0.2f + 0.8f * Overshoot(s / kPop));
                             }});
  animator.AddState("Glow", {kBreath, true, "",
                             [](engine::GameObject& o, float s) { SetUniformScale(o, 1 + 0.04f * Hump(s, kBreath)); }});
  animator.defaultState = "Show";
}

}  // namespace showcase
