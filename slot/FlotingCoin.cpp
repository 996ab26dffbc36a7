#include "slot/FlotingCoin.h"

#include "engine/engine.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tween.h"
#include "engine/tween/wait_for_completion.h"
#include "engine/ui/canvas.h"

void FlotingCoin::MoveToTarget(engine::Vec3 end) { StartCoroutine(Fly(end)); }

engine::Routine FlotingCoin::Fly(engine::Vec3 end) {
  engine::Random& random = engine::Current().random();
  co_await engine::WaitForSeconds(random.Range(0.0f, kMaxStartDelay));

  // The burst radius is in design pixels of the canvas the icon flies on: the parent's scale
  // turns it into world units (1/100 on the design screen). Off a canvas it is 100 design
  // pixels of the world, one unit.
  const engine::GameObject* parent = gameObject().parent();
  const float worldPerPixel = parent ? parent->transform().lossyScale().x : 1.0f / engine::kDesignPixelsPerUnit;
  const engine::Vec3 burst = random.InsideUnitSphere() * (kBurstRadius * worldPerPixel);
  co_await engine::WaitForCompletion(
      engine::Tween::Move(transform(), transform().position() + burst, kBurstSeconds).SetEase(engine::Ease::OutSine));
  co_await engine::WaitForCompletion(
      engine::Tween::Move(transform(), end, kFallSeconds).SetEase(engine::Ease::InCubic));
}
