// Google ID tokens: compact signed tokens whose header names the key ("kid") and the scheme
// ("alg") and whose payload says who signed in:
//   {"iss", "aud" (the game's client id), "sub", "email", "email_verified", "iat", "exp"}
// with times in whole Unix seconds. Google signs them with RS256 (ES256 is taken too) with a
// key of its published key set. The desktop sign-in stand-in signs the same payload with
// Ed25519 ("EdDSA", key id berrimax-dev-signin-1, its own issuer): a development key that only
// a development service trusts.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "backend/clock.h"
#include "backend/config.h"
#include "backend/crypto.h"
#include "backend/jwks_cache.h"
#include "backend/result.h"

namespace backend {

struct SigninClaims {
  std::string issuer;
  std::string audience;  // the game's web client id
  std::string email;
  long long issuedAt = 0;   // Unix seconds
  long long expiresAt = 0;  // Unix seconds
};

inline constexpr const char* kSigninKeyId = "berrimax-dev-signin-1";
// Token times beyond this (the year 5138) are refused before any arithmetic on them.
inline constexpr long long kLatestTokenTime = 100'000'000'000;

// Signs the claims with the stand-in's key (the desktop sign-in and tests).
std::string MakeSigninToken(const SigninClaims& claims, const Ed25519Key& privateKey);

class SigninVerifier {
 public:
  // The development key is read only when development is set.
  SigninVerifier(const SigninSettings& settings, bool development, std::shared_ptr<Clock> clock);

  // Checks the signature with the key the token names, then issuer, audience, times (with the
  // configured skew) and the verified e-mail; answers the federation id, the lower-cased
  // e-mail, or a 401 saying what failed (503 when the keys cannot be had).
  Result<std::string> Verify(const std::string& token) const;

 private:
  struct Signer {
    VerifyingKey key;
    bool development = false;
  };
  Result<Signer> FindSigner(const std::string& keyId) const;

  SigninSettings settings_;
  std::shared_ptr<Clock> clock_;
  mutable JwksCache googleKeys_;
  std::optional<VerifyingKey> developmentKey_;
};

}  // namespace backend
