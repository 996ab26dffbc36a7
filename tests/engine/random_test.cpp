// A seed must give the same draws in every build of the game: the desktop's and the browser's
// (another C++ library) play the same reels from it, and a saved seed replays what it did.
// The expected numbers are those the desktop game has always drawn.
#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

TEST(Random, ASeedGivesTheSameWholeNumbersInEveryBuild) {
  struct Case {
    int min, maxExclusive;
    std::vector<int> draws;
  };
  const std::vector<Case> cases = {
      {0, 2, {1, 1, 1, 1, 0, 0}},
      {0, 10, {1, 3, 5, 1, 9, 6}},
      {-5, 5, {-3, 0, 3, 3, -2, -5}},
      {0, 7, {5, 6, 3, 2, 1, 1}},
      {INT_MIN, INT_MAX, {1754240788, 503010902, -2118814729, 354467562, -1669963110, 2003903716}},
      {3, 4, {3, 3, 3, 3, 3, 3}},
  };
  engine::Random random(20270102);
  for (const Case& c : cases) {
    std::vector<int> drawn;
    for (std::size_t i = 0; i < c.draws.size(); ++i) drawn.push_back(random.Range(c.min, c.maxExclusive));
    EXPECT_EQ(drawn, c.draws) << "[" << c.min << ", " << c.maxExclusive << ")";
  }
  EXPECT_EQ(random.Range(4, 4), 4) << "an empty range gives its start";
}

TEST(Random, ASeedGivesTheSamePointsInTheSphereInEveryBuild) {
  const float expected[][3] = {
      {-0x1.7164bep-1f, 0x1.253p-2f, -0x1.69d92p-5f},
      {0x1.125048p-1f, -0x1.daab84p-2f, -0x1.1c6d6ep-1f},
      {-0x1.eb8a7p-3f, -0x1.269f64p-2f, 0x1.66a27p-1f},
  };
  engine::Random random(99);
  for (const auto& point : expected) {
    const engine::Vec3 p = random.InsideUnitSphere();
    EXPECT_EQ(p.x, point[0]);
    EXPECT_EQ(p.y, point[1]);
    EXPECT_EQ(p.z, point[2]);
  }
}

}  // namespace
