// Column values on the wire are wrapped in one-letter type objects: text {"S": "abc"}, number
// {"N": "1000"} (the number as text), null {"NULL": true}.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace backend {

inline nlohmann::json WireText(const std::string& text) { return {{"S", text}}; }
inline nlohmann::json WireNumber(std::int64_t number) { return {{"N", std::to_string(number)}}; }
inline nlohmann::json WireNull() { return {{"NULL", true}}; }
inline nlohmann::json WireText(const std::optional<std::string>& text) { return text ? WireText(*text) : WireNull(); }

// Outside rows, optional text goes plain: the text or null.
inline nlohmann::json TextOrNull(const std::optional<std::string>& text) {
  return text ? nlohmann::json(*text) : nlohmann::json(nullptr);
}

}  // namespace backend
