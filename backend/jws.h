// The compact form of a signed token: base64url(header) "." base64url(payload) "."
// base64url(signature), header and payload JSON objects, the signature over the first two parts.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace backend {

struct Jws {
  nlohmann::json header;
  nlohmann::json payload;
  std::string signedPart;  // the first two parts with their dot, as the signature covers them
  std::string signature;   // raw bytes
};

inline constexpr size_t kMaxJwsBytes = 16 * 1024;

// The parts, or nullopt when the text is not a compact token of JSON objects in UTF-8.
std::optional<Jws> DecodeJws(const std::string& token);

}  // namespace backend
