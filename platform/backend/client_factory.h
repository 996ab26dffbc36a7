#pragma once
// Making the game's back-end client from its settings:
//
//   backend.url              "" (the default): the embedded service; else the base URL of a
//                            berrimax-server, "http://127.0.0.1:8480"
//   backend.timeoutSeconds   the deadline of a whole request over HTTP, in seconds (10)
//   backend.maxAnswerBytes   the largest answer body the HTTP transport reads (1 MiB)
//   backend.rankTableId      the rank table id, given to the embedded service
//   signin.webClientId       the audience the embedded service wants in sign-in tokens
//
// The embedded service takes the rest of its settings from the shipped server-config.json
// (key files relative to the resources folder). The client's files go to "backend/" in the
// data directory.

#include <filesystem>
#include <memory>
#include <string>

#include "platform/backend/backend_client.h"

namespace engine {
class Engine;
}

namespace platform::backend {

struct ClientSettings {
  std::string url;  // "" = embedded
  double timeoutSeconds = 10.0;
  std::size_t maxAnswerBytes = 1 << 20;
  std::string rankTableId;
  std::string webClientId;
  std::filesystem::path dataDirectory;       // "" keeps nothing on disk
  std::filesystem::path resourcesDirectory;  // holds server-config.json and dev-keys/
};

// Main thread: reads the engine's settings and data directory.
ClientSettings ReadClientSettings(engine::Engine& engine, const std::filesystem::path& resourcesDirectory);

// The client for these settings; `dispatcher` counts its work in flight, `log` hears its
// failures (either may be null). Call Initialize before use.
std::unique_ptr<BackendClient> MakeClient(const ClientSettings& settings, engine::Dispatcher* dispatcher,
                                          engine::Log* log);

}  // namespace platform::backend
