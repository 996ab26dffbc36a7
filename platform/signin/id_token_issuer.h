#pragma once
// Where the account chooser's choice gets its ID token (id_token.h). On the desktop the game
// signs it with the development key it carries (the setting "signin.devPrivateKeyFile", taken
// from the resources folder when relative; default "dev-keys/signin-dev-private.pem"). The
// browser page carries no key: there the development server that served it signs
// (web/id_token_issuer.cpp, over development_route.h).

#include <optional>
#include <string>

#include "platform/signin/id_token.h"

namespace engine {
class Engine;
}

namespace platform::signin {

inline constexpr const char* kDefaultDevKeyFile = "dev-keys/signin-dev-private.pem";

// "" when tokens can be had, else why not (for the log).
std::string IdTokenIssuerProblem(engine::Engine& engine);

// The signed token, or nullopt with `error` set (for the log). In the browser it waits for the
// server's answer.
std::optional<std::string> IssueIdToken(engine::Engine& engine, const IdTokenClaims& claims, std::string* error);

}  // namespace platform::signin
