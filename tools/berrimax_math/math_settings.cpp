/*
 * Fills MathSettings from layered JSON files and checks the result before any mathematics uses it.
 * LoadMathSettings merges the shipped file and then the user's, so the later file wins for a key
 * in both. ReadWholeNumber then copies each value, and CheckRanges tests them all together at the
 * end.
 */
#include "math_settings.h"

#include <filesystem>
#include <stdexcept>

#include "engine/core/settings.h"
#include "slot/RaceMathematics.h"
#include "slot/SpinCounts.h"

int MathSettings::SymbolsOf(SlotGameType mode) const {
  switch (mode) {
    case SlotGameType::VIP:
      return vipSymbols;
    case SlotGameType::VVIP:
      return vvipSymbols;
    case SlotGameType::NORMAL:
      break;
  }
  // NORMAL leaves the switch to arrive here. Having no default label lets the compiler warn when a
  // new mode is not handled.
  return normalSymbols;
}

namespace {

// A whole number under `key`, or `fallback` when the key is absent. A value of another kind
// is an error rather than silently the default: the figures would describe another game.
bool ReadWholeNumber(const engine::Settings& settings, const std::string& key, int& value, std::string& error) {
  const nlohmann::json node = settings.Get<nlohmann::json>(key, nullptr);
  // `value` keeps what the caller put there, which is how the defaults in MathSettings survive. An
  // explicit null in the file counts as absent.
  if (node.is_null()) return true;
  if (!node.is_number_integer()) {
    error = "setting " + key + " must be a whole number, not " + node.dump();
    return false;
  }
  const auto number = node.get<long long>();
  // Bounded before the cast to int, so a huge number cannot wrap into a plausible one.
  if (number < -1'000'000 || number > 1'000'000) {
    error = "setting " + key + " is out of range: " + node.dump();
    return false;
  }
  value = static_cast<int>(number);
  return true;
}

// Range checks of the mathematics itself, with the key in front of their message.
bool CheckRanges(const MathSettings& s, std::string& error) {
  const struct {
    const char* key;
    int value;
  } symbolCounts[] = {
      {"slot.normalSymbols", s.normalSymbols}, {"slot.vipSymbols", s.vipSymbols}, {"slot.vvipSymbols", s.vvipSymbols}};
  try {
    for (const auto& count : symbolCounts) {
      // The prefix is written before each check because the catch block only appends the
      // exception's text and cannot know which key was being tested.
      error = std::string("setting ") + count.key + ": ";
      SlotMathematics::CheckSymbolCount(count.value);
    }
    error = "setting race.cardFaces: ";
    RaceMathematics::CheckFaceCount(s.cardFaces);
  } catch (const std::invalid_argument& bad) {
    error += bad.what();
    return false;
  }
  // Removes the prefix left by the last successful check.
  error.clear();
  return true;
}

}  // namespace

bool LoadMathSettings(const std::optional<std::string>& userFile, MathSettings& settings, std::string& error) {
  engine::Settings values;
  const std::filesystem::path shipped = std::filesystem::path(BERRIMAX_RESOURCES_DIR) / "settings.json";
  if (std::filesystem::exists(shipped)) {
    if (!values.MergeFile(shipped, &error)) return false;
    settings.files.push_back(shipped.string());
  }
  if (userFile) {
    if (!values.MergeFile(*userFile, &error)) return false;
    settings.files.push_back(*userFile);
  }
  // Stops at the first failure, which keeps that error text from being overwritten by a later
  // step. Settings read before it have already been changed.
  return ReadWholeNumber(values, "slot.normalSymbols", settings.normalSymbols, error) &&
         ReadWholeNumber(values, "slot.vipSymbols", settings.vipSymbols, error) &&
         ReadWholeNumber(values, "slot.vvipSymbols", settings.vvipSymbols, error) &&
         ReadWholeNumber(values, "race.cardFaces", settings.cardFaces, error) && CheckRanges(settings, error);
}
