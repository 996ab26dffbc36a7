/*
 * Resolves the folder anew on each call and creates nothing; an empty preference path yields an
 * empty parent, which callers read as no folder.
 */
#include "platform/analytics/data_directory.h"

#include <string>

#include "engine/engine.h"

namespace platform {

std::filesystem::path DataDirectory(engine::Engine& engine) {
  const auto configured = engine.settings().Get<std::string>("dataDir", "");
  if (!configured.empty()) return configured;
  return engine.prefs().file().parent_path();
}

}  // namespace platform
