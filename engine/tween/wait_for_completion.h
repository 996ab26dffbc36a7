#pragma once
// A routine wait for a tween:
//
//   co_await engine::WaitForCompletion(engine::Tween::Move(icon.transform(), end, 0.5f));
//
// Resumes in the routine phase of the first frame that finds the tween complete or killed (a
// tween killed because its object was destroyed ends the wait too), or empty.

#include "engine/routine/routine.h"
#include "engine/tween/tween.h"

namespace engine {

WaitAwaiter WaitForCompletion(Tween tween);

}  // namespace engine
