/*
 * Makes signed sign-in tokens and verifies the ones players present. MakeSigninToken signs a JWT
 * under kSigninKeyId. SigninVerifier::Verify takes a token apart, lets FindSigner pick the key by
 * the token's key id, and checks the signature before it reads the claims; the result is the
 * e-mail address in lower case. The signer also decides the issuer rule: a development key goes
 * with the development issuer, a Google key with the configured list.
 */
#include "backend/signin_token.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "backend/jws.h"
#include "backend/utf8.h"

namespace backend {

std::string MakeSigninToken(const SigninClaims& claims, const Ed25519Key& privateKey) {
  nlohmann::json header = {{"alg", "EdDSA"}, {"typ", "JWT"}, {"kid", kSigninKeyId}};
  nlohmann::json payload = {{"iss", claims.issuer},   {"aud", claims.audience}, {"sub", claims.email},
                            {"email", claims.email},  {"email_verified", true}, {"iat", claims.issuedAt},
                            {"exp", claims.expiresAt}};
  // The signature covers this encoded text byte for byte, so the same string must go into the
  // token.
  std::string signedPart = Base64UrlEncode(header.dump()) + "." + Base64UrlEncode(payload.dump());
  return signedPart + "." + Base64UrlEncode(privateKey.Sign(signedPart));
}

namespace {

using nlohmann::json;

Error Refused(const std::string& why) { return BadUnauthorized("The Google sign-in was refused: " + why); }
Error NotSetUp() { return Unavailable("Google sign-in is not set up on this server."); }

// PEM text in the settings wins over the file. An unreadable file or a malformed key gives
// nullopt, just as no key does.
std::optional<VerifyingKey> ReadDevelopmentKey(const SigninSettings& settings) {
  std::string pem = settings.developmentKeyPem;
  if (pem.empty() && !settings.developmentKeyFile.empty()) {
    auto text = ReadTextFile(settings.developmentKeyFile);
    if (text) pem = *text;
  }
  if (pem.empty()) return std::nullopt;
  auto key = VerifyingKey::FromEd25519Pem(pem);
  if (!key) return std::nullopt;
  return *key;
}

std::optional<SignatureAlgorithm> AlgorithmNamed(const std::string& name) {
  if (name == "RS256") return SignatureAlgorithm::RS256;
  if (name == "ES256") return SignatureAlgorithm::ES256;
  if (name == "EdDSA") return SignatureAlgorithm::EdDSA;
  return std::nullopt;  // "none" among them
}

// A missing claim and one of another type both read as empty. An "aud" given as an array is
// therefore refused, since Contains never matches an empty item.
std::string Text(const json& claims, const char* key) {
  auto found = claims.find(key);
  return found != claims.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// A time claim as a number the checks can add to; nullopt when absent or out of range (a
// huge value would overflow the arithmetic).
std::optional<long long> Seconds(const json& claims, const char* key) {
  auto found = claims.find(key);
  if (found == claims.end() || !found->is_number_integer()) return std::nullopt;
  // The parser keeps non-negative integers as unsigned, so the limit is tested before the
  // conversion, where 18446744073709551615 would become -1.
  if (found->is_number_unsigned() &&
      found->get<unsigned long long>() > static_cast<unsigned long long>(kLatestTokenTime)) {
    return std::nullopt;
  }
  long long value = found->get<long long>();
  if (value < 0 || value > kLatestTokenTime) return std::nullopt;
  return value;
}

bool Contains(const std::vector<std::string>& list, const std::string& item) {
  return !item.empty() && std::find(list.begin(), list.end(), item) != list.end();
}

// Google sends true; some of its older tokens said "true".
bool EmailVerified(const json& claims) {
  auto found = claims.find("email_verified");
  if (found == claims.end()) return false;
  return (found->is_boolean() && found->get<bool>()) || (found->is_string() && found->get<std::string>() == "true");
}

// Changes ASCII letters only, whatever the locale; the bytes of other UTF-8 characters pass
// through.
std::string Lower(std::string text) {
  for (char& c : text) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
  return text;
}

JwksSource GoogleKeySource(const SigninSettings& settings) {
  return JwksSource{settings.jwksFile, settings.jwksUrl, std::chrono::seconds(settings.jwksRefreshSeconds),
                    std::chrono::seconds(settings.jwksTimeoutSeconds)};
}

}  // namespace

// googleKeys_ is built from clock_, as the parameter has been moved from; clock_ must therefore be
// declared first. Without the development switch the development key is not even read.
SigninVerifier::SigninVerifier(const SigninSettings& settings, bool development, std::shared_ptr<Clock> clock)
    : settings_(settings),
      clock_(std::move(clock)),
      googleKeys_(GoogleKeySource(settings), clock_),
      developmentKey_(development ? ReadDevelopmentKey(settings) : std::nullopt) {
  // Verify compares the audience with clientIds alone, so the web client's id has to join that
  // list.
  if (!settings_.webClientId.empty()) settings_.clientIds.push_back(settings_.webClientId);
}

Result<SigninVerifier::Signer> SigninVerifier::FindSigner(const std::string& keyId) const {
  // This id is settled here and never looked up among Google's keys.
  if (keyId == kSigninKeyId) {
    if (!developmentKey_) return Refused("the token is signed with a development key this server does not trust.");
    return Signer{*developmentKey_, true};
  }
  if (!googleKeys_.Configured()) return developmentKey_ ? Refused("the token names an unknown key.") : NotSetUp();
  auto key = googleKeys_.Find(keyId);
  if (!key) return key.error();
  return Signer{*key, false};
}

Result<std::string> SigninVerifier::Verify(const std::string& token) const {
  // With no audience to compare or no key source at all, no token could pass, so the answer is
  // "not set up" and not a refusal.
  if (settings_.clientIds.empty() || (!googleKeys_.Configured() && !developmentKey_)) return NotSetUp();
  auto jws = DecodeJws(token);
  if (!jws) return Refused("the token is not in the expected form.");
  auto algorithm = AlgorithmNamed(Text(jws->header, "alg"));
  if (!algorithm) return Refused("the token is not signed with RS256 or ES256.");
  std::string keyId = Text(jws->header, "kid");
  if (keyId.empty()) return Refused("the token names no key.");
  auto signer = FindSigner(keyId);
  if (!signer) return signer.error();
  // The scheme comes from the key, never from the token alone.
  if (signer->key.Algorithm() != *algorithm) return Refused("the token's scheme does not match its key.");
  // Up to here only the header's algorithm and key id were used; the claims count once this
  // passes.
  if (!signer->key.Verify(jws->signedPart, jws->signature)) return Refused("the token's signature is not valid.");

  const json& claims = jws->payload;
  bool issuerKnown = signer->development ? Text(claims, "iss") == settings_.developmentIssuer
                                         : Contains(settings_.issuers, Text(claims, "iss"));
  if (!issuerKnown) return Refused("the token comes from an unknown issuer.");
  if (!Contains(settings_.clientIds, Text(claims, "aud")))
    return Refused("the token was made for another application.");
  auto issuedAt = Seconds(claims, "iat");
  auto expiresAt = Seconds(claims, "exp");
  if (!issuedAt || !expiresAt) return Refused("the token has no valid times.");
  long long now = ToUnixSeconds(clock_->Now());
  long long skew = settings_.clockSkewSeconds;
  // With a skew of 60 and now at 1000, an expiry of 940 is refused and 941 passes; below, an issue
  // time of 1060 passes and 1061 is refused. Seconds bounds both claims, which keeps the sums from
  // overflowing.
  if (*expiresAt + skew <= now) return Refused("the token has expired.");
  if (*issuedAt > now + skew) return Refused("the token was issued in the future.");
  // This claim is optional, but a malformed one is refused, not ignored.
  if (claims.contains("nbf")) {
    auto notBefore = Seconds(claims, "nbf");
    if (!notBefore || *notBefore > now + skew) return Refused("the token is not valid yet.");
  }
  if (!EmailVerified(claims)) return Refused("the token's e-mail address is not verified.");
  std::string email = Text(claims, "email");
  if (email.empty() || email.size() > 254 || !IsValidUtf8(email)) return Refused("the token names no e-mail address.");
  return Lower(email);
}

}  // namespace backend
