#include "platform/signin/id_token.h"

#include <fstream>
#include <sstream>

#include "backend/crypto.h"
#include "backend/signin_token.h"

namespace platform::signin {

// One codec for the token on both sides: the service's, which also checks it.
std::optional<std::string> MakeIdToken(const std::string& privateKeyPem, const IdTokenClaims& claims,
                                       std::string* error) {
  auto key = ::backend::Ed25519Key::FromPrivatePem(privateKeyPem);
  if (!key) {
    *error = "the sign-in key is not an Ed25519 private key";
    return std::nullopt;
  }
  const ::backend::SigninClaims signed_{kIssuer, claims.audience, claims.email, claims.issuedAt,
                                        claims.issuedAt + kTokenLifetimeSeconds};
  return ::backend::MakeSigninToken(signed_, key.value());
}

std::optional<std::string> MakeIdTokenFromFile(const std::filesystem::path& privateKeyFile, const IdTokenClaims& claims,
                                               std::string* error) {
  std::ifstream in(privateKeyFile, std::ios::binary);
  if (!in) {
    *error = "the sign-in key " + privateKeyFile.string() + " cannot be read";
    return std::nullopt;
  }
  std::ostringstream pem;
  pem << in.rdbuf();
  return MakeIdToken(pem.str(), claims, error);
}

}  // namespace platform::signin
