#pragma once
// The path of a position shake, as a pure function of progress: from no offset out through a
// row of random points and back to no offset at the end. The points swing to and fro in the
// screen plane (x and y; z stays), never farther than `strength` from the start (half a unit
// more on each axis when snapping).

#include <vector>

#include "engine/core/math.h"

namespace engine {

class Random;

struct ShakeOptions {
  float duration = 1.0f;     // seconds
  float strength = 1.0f;     // largest offset from the start, in local units
  int vibrato = 10;          // swings per second
  float randomness = 90.0f;  // degrees a swing may turn off the straight way back (0 .. 180)
  bool snapping = false;     // offsets rounded to whole units, so the position moves in whole steps
  bool fadeOut = true;       // swings shrink towards the end; else all reach `strength`
};

class ShakePath {
 public:
  ShakePath() = default;  // no offset at all
  // Draws the points from `random`, so a seeded run shakes the same way every time.
  ShakePath(const ShakeOptions& options, Random& random);

  // Offset at progress t in [0, 1]; exactly zero at 0 and at 1.
  Vec3 OffsetAt(float t) const;

 private:
  std::vector<Vec3> points_;  // zero first and last
  bool snapping_ = false;
};

}  // namespace engine
