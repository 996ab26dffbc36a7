#include "engine/engine.h"

int main() {
  engine::Engine engine;
  engine.RunFrames(1);
  return 0;
}
