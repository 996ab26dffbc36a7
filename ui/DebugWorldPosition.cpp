/*
 * Logs the object's world position as one info line, with coordinates in FloatText's shortest
 * form.
 */
#include "ui/DebugWorldPosition.h"

#include "engine/engine.h"
#include "ui/FloatText.h"

void DebugWorldPosition::ShowPosition() {
  const engine::Vec3 at = transform().position();
  engine::Current().log().Info("pos -> x" + FloatText(at.x) + ", y-->" + FloatText(at.y) + ", z -->" + FloatText(at.z));
}
