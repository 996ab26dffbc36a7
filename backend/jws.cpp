/*
 * Splits a compact token at its two dots and decodes each part, giving all of them or nothing; the
 * signature is decoded here but not checked.
 */
#include "backend/jws.h"

#include "backend/crypto.h"
#include "backend/utf8.h"

namespace backend {

namespace {

std::optional<nlohmann::json> DecodePart(std::string_view part) {
  auto bytes = Base64UrlDecode(part);
  if (!bytes || !IsValidUtf8(*bytes)) return std::nullopt;
  // The false argument makes bad JSON come back as a discarded value instead of an exception.
  auto parsed = nlohmann::json::parse(*bytes, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) return std::nullopt;
  return parsed;
}

}  // namespace

std::optional<Jws> DecodeJws(const std::string& token) {
  if (token.size() > kMaxJwsBytes) return std::nullopt;
  size_t first = token.find('.');
  size_t second = first == std::string::npos ? first : token.find('.', first + 1);
  if (second == std::string::npos || token.find('.', second + 1) != std::string::npos) return std::nullopt;
  std::string_view text(token);
  auto header = DecodePart(text.substr(0, first));
  auto payload = DecodePart(text.substr(first + 1, second - first - 1));
  auto signature = Base64UrlDecode(text.substr(second + 1));
  if (!header || !payload || !signature) return std::nullopt;
  // The signed part is cut from the token as received, because JSON written out again could differ
  // in bytes and no longer match the signature.
  return Jws{std::move(*header), std::move(*payload), token.substr(0, second), std::move(*signature)};
}

}  // namespace backend
