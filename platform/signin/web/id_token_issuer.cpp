// The browser's ID tokens: the page carries no key, so the development server that served it
// signs them (POST /dev/id-token). The page offers Google sign-in only when that server says it
// may (its /web-config), so a failure here is a server that went away or changed.
#include "platform/signin/id_token_issuer.h"

#include "engine/engine.h"
#include "platform/backend/development_route.h"

namespace platform::signin {

std::string IdTokenIssuerProblem(engine::Engine& engine) {
  if (engine.settings().Get<std::string>("backend.url", "").empty()) return "no back-end server to sign at";
  return "";
}

std::optional<std::string> IssueIdToken(engine::Engine& engine, const IdTokenClaims& claims, std::string* error) {
  const auto answer = platform::backend::CallDevelopmentRoute(
      engine, "/dev/id-token", {{"email", claims.email}, {"audience", claims.audience}}, error);
  if (!answer) return std::nullopt;
  const auto token = answer->find("idToken");
  if (token == answer->end() || !token->is_string()) {
    *error = "/dev/id-token answered with no token";
    return std::nullopt;
  }
  return token->get<std::string>();
}

}  // namespace platform::signin
