// The few cryptographic pieces of the service, over OpenSSL: random tokens, SHA-256, base64,
// Ed25519 signatures and the public keys that check sign-in tokens.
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

// The signature schemes a sign-in token may carry (its header's "alg").
enum class SignatureAlgorithm { RS256, ES256, EdDSA };

// A public key that checks signatures of one scheme: RSA with SHA-256 (PKCS#1 v1.5), ECDSA
// on P-256 with SHA-256 (the signature as the 64 bytes r || s), or Ed25519.
class VerifyingKey {
 public:
  // From the big-endian modulus and exponent; 2048 to 8192 bits.
  static Result<VerifyingKey> FromRsa(std::string_view modulus, std::string_view exponent);
  // From the 32-byte big-endian coordinates of a point on P-256.
  static Result<VerifyingKey> FromP256(std::string_view x, std::string_view y);
  static Result<VerifyingKey> FromEd25519Pem(const std::string& pem);

  SignatureAlgorithm Algorithm() const { return algorithm_; }
  bool Verify(std::string_view message, std::string_view signature) const;

 private:
  struct Holder;
  std::shared_ptr<const Holder> key_;
  SignatureAlgorithm algorithm_ = SignatureAlgorithm::EdDSA;
};

// The whole file as text, or an Error naming it.
Result<std::string> ReadTextFile(const std::string& path);

}  // namespace backend
