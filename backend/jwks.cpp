/*
 * Turns the text of a key set into a map from key id to verifying key. ParseJwks checks the outer
 * shape and size, then passes each entry to SignatureKey, which reads the fields through Text and
 * Bytes and builds an RSA or P-256 key. An unusable entry is skipped, while a repeated id or an
 * empty result fails the whole set.
 */
#include "backend/jwks.h"

#include <nlohmann/json.hpp>
#include <optional>

namespace backend {

namespace {

using nlohmann::json;

std::string Text(const json& key, const char* name) {
  auto found = key.find(name);
  return found != key.end() && found->is_string() ? found->get<std::string>() : std::string();
}

std::optional<std::string> Bytes(const json& key, const char* name) {
  std::string text = Text(key, name);
  if (text.empty()) return std::nullopt;
  return Base64UrlDecode(text);
}

// The key, or nullopt when it is not one this service checks tokens with.
std::optional<VerifyingKey> SignatureKey(const json& key) {
  if (!key.is_object()) return std::nullopt;
  // A key without "use" passes; one whose "use" is not a string reads as empty and is left out.
  if (key.contains("use") && Text(key, "use") != "sig") return std::nullopt;
  std::string type = Text(key, "kty");
  std::string algorithm = Text(key, "alg");
  std::optional<Result<VerifyingKey>> made;
  if (type == "RSA" && (algorithm.empty() || algorithm == "RS256")) {
    auto modulus = Bytes(key, "n");
    auto exponent = Bytes(key, "e");
    if (modulus && exponent) made = VerifyingKey::FromRsa(*modulus, *exponent);
  } else if (type == "EC" && Text(key, "crv") == "P-256" && (algorithm.empty() || algorithm == "ES256")) {
    auto x = Bytes(key, "x");
    auto y = Bytes(key, "y");
    if (x && y) made = VerifyingKey::FromP256(*x, *y);
  }
  // Empty for another kind of key or undecodable fields, an error when the key could not be built;
  // both drop just this entry.
  if (!made || !*made) return std::nullopt;
  return made->value();
}

}  // namespace

Result<KeySet> ParseJwks(const std::string& jsonText) {
  json root = json::parse(jsonText, nullptr, false);
  if (root.is_discarded() || !root.is_object() || !root.contains("keys") || !root["keys"].is_array()) {
    return BadParameter("The key set is not a JSON object with a list of keys.");
  }
  if (root["keys"].size() > kMaxJwksKeys) return BadParameter("The key set holds too many keys.");
  KeySet keys;
  for (const json& entry : root["keys"]) {
    auto key = SignatureKey(entry);
    if (!key) continue;
    std::string id = Text(entry, "kid");
    if (id.empty()) continue;  // a token names its key; a key without a name is never chosen
    // Skipped entries never reach the map, so an encryption key may share its id with a signature
    // key.
    if (!keys.emplace(id, *key).second) return BadParameter("The key set names the key " + id + " twice.");
  }
  if (keys.empty()) return BadParameter("The key set holds no RS256 or ES256 signature key.");
  return keys;
}

}  // namespace backend
