#pragma once
// Helpers on scene objects, the counting label first: a label holding a plain decimal integer
// runs linearly to a new value, written every frame, and then calls its completion.

#include <functional>
#include <string>

namespace engine {
class Animator;
class Label;
class Transform;
}  // namespace engine

namespace Vantrel::Extensions {

// --- counting labels (the label must hold a decimal integer) ---
// Counts the label from the integer it shows to `finalaValue` in 0.5 seconds, then calls
// `completeAction`. When the label already shows the value nothing happens and the completion
// is not called. A count already running on the label goes on beside the new one.
void Counting(engine::Label& label, int finalaValue, std::function<void()> completeAction = nullptr);
// The same in 1.5 seconds.
void CountingLong(engine::Label& label, int finalaValue, std::function<void()> completeAction = nullptr);
// The integer a counted label shows, read as the counting reads it (no integer reads as 0).
int ShownInteger(const std::string& text);

// --- placement: one coordinate of the world position, the other two kept ---
void SetX(engine::Transform& transform, float x);
void SetY(engine::Transform& transform, float y);
void SetZ(engine::Transform& transform, float z);

// --- children ---
// Destroys every child at the end of the frame (first to last) and detaches them now, so
// `root` has no children at once.
void DestroyChildren(engine::Transform& root);
// Destroys every child at once, last to first.
void DestroyImmediateChildren(engine::Transform& root);

// Plays the state `name` on layer 0 from its start.
void PlayDirect(engine::Animator& animator, const std::string& name);

// `min` below it, `max` above it, else `value`.
int Clamp(int value, int min, int max);

}  // namespace Vantrel::Extensions
