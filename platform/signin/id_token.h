#pragma once
// The ID token the desktop sign-in issues and the game back-end checks (backend/signin_token.h
// makes and checks it; this is the sign-in's side): a compact JWS, base64url(header) "."
// base64url(payload) "." base64url(signature), signed with Ed25519.
//   header  {"alg":"EdDSA","typ":"JWT","kid":"berrimax-dev-signin-1"}
//   payload {"iss":"https://accounts.berrimax.local","aud":<web client id>,"sub":<e-mail>,
//            "email":<e-mail>,"email_verified":true,"iat":<Unix seconds>,"exp":<iat + 3600>}
// A development token: only a development back-end (the game's own, or berrimax-server --dev)
// trusts its key.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace platform::signin {

inline constexpr const char* kIssuer = "https://accounts.berrimax.local";
inline constexpr const char* kKeyId = "berrimax-dev-signin-1";
inline constexpr std::int64_t kTokenLifetimeSeconds = 3600;

struct IdTokenClaims {
  std::string audience;  // the game's web client id
  std::string email;
  std::int64_t issuedAt = 0;  // Unix seconds
};

// The signed token, or nullopt with `error` set when the key is not a usable Ed25519 private
// key in PEM form.
std::optional<std::string> MakeIdToken(const std::string& privateKeyPem, const IdTokenClaims& claims,
                                       std::string* error);
// The same with the key read from a PEM file.
std::optional<std::string> MakeIdTokenFromFile(const std::filesystem::path& privateKeyFile, const IdTokenClaims& claims,
                                               std::string* error);

}  // namespace platform::signin
