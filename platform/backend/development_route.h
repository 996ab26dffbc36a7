#pragma once
// A call to one of the development routes of the berrimax-server the game talks to (the
// setting "backend.url"; backend/server/development_signing.h): the browser page's account
// chooser and payment sheet get their tokens and receipts there, since the page carries no
// key. Blocks for the request (the same deadline and answer cap as the back-end client's).

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace engine {
class Engine;
}

namespace platform::backend {

// The answer of a 200, or nullopt with `error` saying what went wrong (for the log).
std::optional<nlohmann::json> CallDevelopmentRoute(engine::Engine& engine, const std::string& path,
                                                   const nlohmann::json& body, std::string* error);

}  // namespace platform::backend
