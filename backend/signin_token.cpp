/*
 * Makes and checks signed sign-in tokens. Both directions sign the same bytes: the encoded header
 * and payload joined by a dot, which the check takes as a substring of the received token instead
 * of encoding them again. The check goes from form to algorithm to signature, and compares the
 * claims only once the signature holds. The caller supplies the expected issuer, audience and
 * time.
 */
#include "backend/signin_token.h"

#include <nlohmann/json.hpp>

#include "backend/utf8.h"

namespace backend {

std::string MakeSigninToken(const SigninClaims& claims, const Ed25519Key& privateKey) {
  nlohmann::json header = {{"alg", "EdDSA"}, {"typ", "JWT"}, {"kid", kSigninKeyId}};
  nlohmann::json payload = {{"iss", claims.issuer},  {"aud", claims.audience}, {"sub", claims.email},
                            {"email", claims.email}, {"iat", claims.issuedAt}, {"exp", claims.expiresAt}};
  std::string signedPart = Base64UrlEncode(header.dump()) + "." + Base64UrlEncode(payload.dump());
  return signedPart + "." + Base64UrlEncode(privateKey.Sign(signedPart));
}

namespace {

Error Refused(const std::string& why) { return BadUnauthorized("The Google sign-in was refused: " + why); }

// Parsing runs without exceptions, so broken JSON gives a discarded value. Arrays and bare values
// are refused as well, because the lookups by key need an object.
std::optional<nlohmann::json> DecodePart(std::string_view part) {
  auto bytes = Base64UrlDecode(part);
  if (!bytes || !IsValidUtf8(*bytes)) return std::nullopt;
  auto parsed = nlohmann::json::parse(*bytes, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) return std::nullopt;
  return parsed;
}

// Changes ASCII letters only and ignores the locale, so the bytes of other UTF-8 characters stay
// as they are.
std::string Lower(std::string text) {
  for (char& c : text) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
  return text;
}

}  // namespace

Result<std::string> VerifySigninToken(const std::string& token, const Ed25519Key& publicKey, const std::string& issuer,
                                      const std::string& audience, Time now) {
  size_t first = token.find('.');
  // With no first dot the second must stay npos too: npos + 1 wraps to 0 and would search from the
  // start again.
  size_t second = first == std::string::npos ? first : token.find('.', first + 1);
  // Exactly two dots are accepted. For "a.b.c" first is 1 and second is 3, so the payload below is
  // one character from position 2.
  if (second == std::string::npos || token.find('.', second + 1) != std::string::npos) {
    return Refused("the token is not in the expected form.");
  }
  auto header = DecodePart(std::string_view(token).substr(0, first));
  auto payload = DecodePart(std::string_view(token).substr(first + 1, second - first - 1));
  auto signature = Base64UrlDecode(std::string_view(token).substr(second + 1));
  if (!header || !payload || !signature) return Refused("the token is not in the expected form.");
  if (header->value("alg", "") != "EdDSA") return Refused("the token is not signed with EdDSA.");
  if (!publicKey.Verify(std::string_view(token).substr(0, second), *signature)) {
    return Refused("the token's signature is not valid.");
  }
  const nlohmann::json& claims = *payload;
  // A missing claim and one of another type both read as empty text, so the lookup does not throw.
  auto text = [&](const char* key) {
    return claims.contains(key) && claims[key].is_string() ? claims[key].get<std::string>() : std::string();
  };
  // Whole numbers only: 1000 is taken, 1000.0 is not.
  auto seconds = [&](const char* key) -> std::optional<long long> {
    if (!claims.contains(key) || !claims[key].is_number_integer()) return std::nullopt;
    return claims[key].get<long long>();
  };
  if (text("iss") != issuer) return Refused("the token comes from an unknown issuer.");
  if (text("aud") != audience) return Refused("the token was made for another application.");
  auto issuedAt = seconds("iat");
  auto expiresAt = seconds("exp");
  if (!issuedAt || !expiresAt) return Refused("the token has no valid times.");
  long long nowSeconds = ToUnixSeconds(now);
  // With exp 1000 the token still passes at 1059 and is refused from 1060.
  if (*expiresAt + kSigninLeewaySeconds <= nowSeconds) return Refused("the token has expired.");
  // With iat 1000 the token passes from 940 and is refused at 939.
  if (*issuedAt > nowSeconds + kSigninLeewaySeconds) return Refused("the token was issued in the future.");
  std::string email = text("email").empty() ? text("sub") : text("email");
  if (email.empty() || email.size() > 254 || !IsValidUtf8(email)) return Refused("the token names no e-mail address.");
  return Lower(email);
}

}  // namespace backend
