/*
 * Turns untrusted request text into checked values, reporting failures as 400 errors rather than
 * exceptions. ParseBody comes first and yields an object; the field readers then pick values out
 * of it, and AsInt32 narrows single numbers. Quote prepares outside text for use in messages.
 */
#include "backend/json_body.h"

#include <limits>

#include "backend/utf8.h"

namespace backend {

namespace {

// Thrown inside the parser's callback only, and caught just below: stops at the limit.
struct TooDeep {};

}  // namespace

Result<nlohmann::json> ParseBody(const std::string& text, bool allowEmpty) {
  // Checked first, so the UTF-8 scan and the parser work on bounded input. Exactly 65536 bytes
  // still pass.
  if (text.size() > kMaxBodyBytes) return BadParameter("The request body is larger than 64 KiB.");
  if (!IsValidUtf8(text)) return BadParameter("The request body is not valid UTF-8.");
  if (allowEmpty && text.find_first_not_of(" \t\r\n") == std::string::npos) return nlohmann::json::object();
  nlohmann::json parsed;
  try {
    // The callback sees the depth while parsing runs, so a deeply nested body is given up early
    // instead of being built in full.
    parsed = nlohmann::json::parse(text, [](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
      if (depth > kMaxBodyDepth) throw TooDeep{};
      return true;
    });
  } catch (const TooDeep&) {
    return BadParameter("The request body is nested too deeply.");
  } catch (const nlohmann::json::exception&) {
    return BadParameter("The request body is not valid JSON.");
  }
  if (!parsed.is_object()) return BadParameter("The request body must be a JSON object.");
  return parsed;
}

// An explicit null counts as a wrong type here, while OptionalText and OptionalBool treat it like
// an absent field.
Result<std::string> RequireText(const nlohmann::json& body, const char* field) {
  auto found = body.find(field);
  if (found == body.end()) return BadParameter(std::string("The field '") + field + "' is missing.");
  if (!found->is_string()) return BadParameter(std::string("The field '") + field + "' must be a text.");
  return found->get<std::string>();
}

Result<std::optional<std::string>> OptionalText(const nlohmann::json& body, const char* field) {
  auto found = body.find(field);
  if (found == body.end() || found->is_null()) return std::optional<std::string>();
  if (!found->is_string()) return BadParameter(std::string("The field '") + field + "' must be a text.");
  return std::optional<std::string>(found->get<std::string>());
}

Result<bool> OptionalBool(const nlohmann::json& body, const char* field, bool fallback) {
  auto found = body.find(field);
  if (found == body.end() || found->is_null()) return fallback;
  if (!found->is_boolean()) return BadParameter(std::string("The field '") + field + "' must be true or false.");
  return found->get<bool>();
}

Result<const nlohmann::json*> RequireObject(const nlohmann::json& body, const char* field) {
  auto found = body.find(field);
  if (found == body.end()) return BadParameter(std::string("The field '") + field + "' is missing.");
  if (!found->is_object()) return BadParameter(std::string("The field '") + field + "' must be an object.");
  // Points into body, so the caller must keep body alive and unchanged while using it.
  return &*found;
}

std::optional<std::int32_t> AsInt32(const nlohmann::json& value) {
  // Tested first because is_number_integer is also true for unsigned values. Read as signed,
  // 18446744073709551615 would turn into -1 and pass the range check.
  if (value.is_number_unsigned()) {
    auto v = value.get<std::uint64_t>();
    if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return std::nullopt;
    return static_cast<std::int32_t>(v);
  }
  if (value.is_number_integer()) {
    auto v = value.get<std::int64_t>();
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
      return std::nullopt;
    return static_cast<std::int32_t>(v);
  }
  // Numbers stored as floating point end here, even whole ones such as 3.0.
  return std::nullopt;
}

std::string Quote(const std::string& text) {
  auto points = DecodeUtf8(text);
  if (!points) return "'?'";
  // Cut by code points, not bytes, so that a character is not split in the middle.
  if (points->size() > 40) return "'" + EncodeUtf8(points->substr(0, 40)) + "...'";
  return "'" + text + "'";
}

}  // namespace backend
