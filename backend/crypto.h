// The few cryptographic pieces of the service, over OpenSSL: random tokens, SHA-256, base64
// and Ed25519 signatures.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "backend/result.h"

namespace backend {

// bytes random bytes from the system's generator, as lower-case hex (2 * bytes characters).
std::string RandomHex(size_t bytes);
// SHA-256 of the text, as lower-case hex.
std::string Sha256Hex(std::string_view text);

std::string Base64UrlEncode(std::string_view bytes);                // no padding
std::optional<std::string> Base64UrlDecode(std::string_view text);  // padding optional
std::optional<std::string> Base64Decode(std::string_view text);     // standard alphabet

// An Ed25519 key read from PEM text (public or private).
class Ed25519Key {
 public:
  static Result<Ed25519Key> FromPublicPem(const std::string& pem);
  static Result<Ed25519Key> FromPrivatePem(const std::string& pem);
  bool Verify(std::string_view message, std::string_view signature) const;
  std::string Sign(std::string_view message) const;  // empty when this is a public key

 private:
  static Result<Ed25519Key> FromPem(const std::string& pem, bool isPrivate);
  struct Holder;
  std::shared_ptr<Holder> key_;
};

// The whole file as text, or an Error naming it.
Result<std::string> ReadTextFile(const std::string& path);

}  // namespace backend
