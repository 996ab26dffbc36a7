// The settings against any user settings file. The shipped defaults are merged, the input
// over them as the player's file, and then the game reads them as it does: every setting of
// the game's table read as its kind, and the whole game scene built and run for a few frames
// on them. Nothing crashes, hangs or reaches undefined behaviour, whatever the file holds;
// every value left obeys its rule; the integrity keys stay the shipped ones.

#include <cstdint>
#include <string>
#include <vector>

#include "app/scene/game_scene.h"
#include "foundation/SettingRules.h"
#include "support/check.h"
#include "support/game_engine.h"
#include "support/scratch_dir.h"

namespace {

// Reads the setting as the game reads a setting of its kind.
void ReadAsItsKind(const engine::Settings& s, const SettingRule& rule) {
  switch (rule.kind) {
    case SettingRule::Kind::kSwitch:
      (void)s.Get<bool>(rule.key, false);
      break;
    case SettingRule::Kind::kWholeNumber:
      (void)s.Get<int>(rule.key, 0);
      (void)s.Get<std::int64_t>(rule.key, 0);
      break;
    case SettingRule::Kind::kNumber:
      (void)s.Get<double>(rule.key, 0);
      break;
    case SettingRule::Kind::kText:
      (void)s.Get<std::string>(rule.key, "");
      break;
    case SettingRule::Kind::kTextList:
      (void)s.Get<std::vector<std::string>>(rule.key, {});
      break;
  }
}

const engine::Settings& Shipped() {
  static const engine::Settings shipped = [] {
    engine::Settings s;
    engine::Log log;
    log.StartCapture();
    std::string error;
    FUZZ_CHECK(LoadGameSettings(s, log, std::nullopt, &error), "the shipped settings load");
    return s;
  }();
  return shipped;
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
  const engine::Settings& settings = game.engine.settings();
  for (const SettingRule& rule : GameSettingRules()) {
    if (settings.Has(rule.key))
      FUZZ_CHECK(Obeys(rule, settings.Get<nlohmann::json>(rule.key, nullptr)), "every value left obeys its rule");
    if (rule.bShippedOnly)
      FUZZ_CHECK(settings.Get<nlohmann::json>(rule.key, nullptr) == Shipped().Get<nlohmann::json>(rule.key, nullptr),
                 "the integrity keys are the shipped ones");
    ReadAsItsKind(settings, rule);
  }
  BuildGameScene(game.engine);
  game.engine.RunFrames(3);
  game.engine.Quit();
  return 0;
}
