#pragma once
// The settings the mathematics depends on, read as the game reads them: the shipped
// resources/settings.json, then --settings FILE over it, key by key.

#include <optional>
#include <string>
#include <vector>

#include "slot/LineEvaluation.h"

struct MathSettings {
  int normalSymbols = 5;           // slot.normalSymbols
  int vipSymbols = 4;              // slot.vipSymbols
  int vvipSymbols = 3;             // slot.vvipSymbols
  int cardFaces = 9;               // race.cardFaces
  std::vector<std::string> files;  // the files read, in order; empty: the defaults above

  int SymbolsOf(SlotGameType mode) const;
};

// Reads the shipped file (skipped when it does not exist) and then `userFile` (which must
// exist). On an unreadable file or a value out of range, returns false with `error` set.
bool LoadMathSettings(const std::optional<std::string>& userFile, MathSettings& settings, std::string& error);
