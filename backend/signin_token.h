// The Google sign-in ID token of the desktop sign-in stand-in: a compact JWS,
// base64url(header) "." base64url(payload) "." base64url(Ed25519 signature of the first two
// parts), header {"alg":"EdDSA","typ":"JWT","kid":"berrimax-dev-signin-1"}, payload
// {"iss","aud","sub","email","iat","exp"} with times in whole Unix seconds.
#pragma once

#include <string>

#include "backend/clock.h"
#include "backend/crypto.h"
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
inline constexpr long long kSigninLeewaySeconds = 60;

// Signs the claims (the sign-in stand-in and tests).
std::string MakeSigninToken(const SigninClaims& claims, const Ed25519Key& privateKey);

// Checks signature, issuer, audience, expiry (60 s leeway) and that it was not issued in the
// future; answers the federation id, the lower-cased e-mail, or a 401 saying what failed.
Result<std::string> VerifySigninToken(const std::string& token, const Ed25519Key& publicKey, const std::string& issuer,
                                      const std::string& audience, Time now);

}  // namespace backend
