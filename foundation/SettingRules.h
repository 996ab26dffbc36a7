#pragma once
// Every setting the game reads, with its kind and range, in one table (SettingRules.cpp).
// The rule for a bad value: one error line naming the key and what it must be, then the
// game's built-in default is used (the key reads as absent). docs/settings.md says the same
// to players.

#include <nlohmann/json.hpp>
#include <span>
#include <string>

struct SettingRule {
  enum class Kind { kSwitch, kWholeNumber, kNumber, kText, kTextList };
  const char* key;  // dotted path: "slot.normalSymbols"
  Kind kind;
  double min = 0;  // numbers only: the inclusive range
  double max = 0;
  bool bShippedOnly = false;  // only the game's own settings file may set it (the integrity keys)
};

std::span<const SettingRule> GameSettingRules();

// What a value under the rule must be, to follow "must be ": "a whole number from 1 to 50".
std::string MustBe(const SettingRule& rule);
bool Obeys(const SettingRule& rule, const nlohmann::json& value);
