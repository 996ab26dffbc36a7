#pragma once
// A float as the game's log lines write it: the shortest text that reads back as the same
// float ("0.5625", "2", "0.46153846").

#include <charconv>
#include <string>

inline std::string FloatText(float value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}
