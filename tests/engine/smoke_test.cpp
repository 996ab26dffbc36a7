/*
 * Runs an engine for three frames and checks its clock counted them.
 */
#include <gtest/gtest.h>

#include "engine/engine.h"

TEST(EngineSmoke, Steps) {
  engine::Engine e;
  e.RunFrames(3);
  EXPECT_EQ(e.clock().frameCount(), 3);
}
