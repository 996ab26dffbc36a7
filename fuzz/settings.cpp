// The settings against any user settings file. The shipped defaults are merged, the input
// over them as the user's file, and then the game reads them as it does: every typed read
// below, and the whole game scene built and run for a few frames on them. Nothing crashes,
// hangs or reaches undefined behaviour, whatever the file holds.

#include <cstdint>
#include <string>
#include <vector>

#include "app/scene/game_scene.h"
#include "support/check.h"
#include "support/game_engine.h"
#include "support/scratch_dir.h"

namespace {

// Every setting the game reads, with the type it reads it as. A new setting adds a line.
void ReadEverySetting(const engine::Settings& s) {
  (void)s.Get<bool>("debug", false);
  (void)s.Get<std::string>("dataDir", "");
  (void)s.Get<std::string>("prefs.privateKey", "");
  (void)s.Get<std::vector<std::string>>("prefs.saltKeys", {});
  (void)s.Get<int>("slot.normalSymbols", 5);
  (void)s.Get<int>("slot.vipSymbols", 4);
  (void)s.Get<int>("slot.vvipSymbols", 3);
  (void)s.Get<int>("race.cardFaces", 9);
  for (const char* link : {"links.storeApp", "links.storeWeb", "links.corvane", "links.pebblor"})
    (void)s.Get<std::string>(link, "");
  (void)s.Get<double>("analytics.checkDelaySeconds", 0.5);
  (void)s.Get<std::int64_t>("analytics.maxFileBytes", 1048576);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::ScratchDir dir("settings");
  const std::filesystem::path file = dir / "settings.json";
  fuzz::WriteBytes(file, data, size);

  fuzz::GameEngine game;
  std::string error;
  if (!game.Start(file, &error)) {
    FUZZ_CHECK(!error.empty(), "refused settings say why");
    return 0;
  }
  ReadEverySetting(game.engine.settings());
  BuildGameScene(game.engine);
  game.engine.RunFrames(3);
  game.engine.Quit();
  return 0;
}
