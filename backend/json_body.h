// Reading request bodies: a size cap, a nesting limit, UTF-8 checked before parsing, and typed
// field readers whose errors are 400s naming the field.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "backend/result.h"

namespace backend {

inline constexpr size_t kMaxBodyBytes = 64 * 1024;
inline constexpr int kMaxBodyDepth = 16;

// The body as a JSON object; an empty body reads as {} when allowEmpty.
Result<nlohmann::json> ParseBody(const std::string& text, bool allowEmpty);

// Field readers: a missing required field and a field of the wrong type are 400s.
Result<std::string> RequireText(const nlohmann::json& body, const char* field);
Result<std::optional<std::string>> OptionalText(const nlohmann::json& body, const char* field);
Result<bool> OptionalBool(const nlohmann::json& body, const char* field, bool fallback);
Result<const nlohmann::json*> RequireObject(const nlohmann::json& body, const char* field);
// A JSON integer that fits 32 bits.
std::optional<std::int32_t> AsInt32(const nlohmann::json& value);

// A short quoted form of outside text for messages: at most 40 characters.
std::string Quote(const std::string& text);

}  // namespace backend
