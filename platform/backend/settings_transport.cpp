#include "platform/backend/settings_transport.h"

#include "platform/backend/embedded_transport.h"
#include "platform/backend/http_transport.h"

namespace platform::backend {

namespace {

// The shipped service settings with the game's own ids over them.
::backend::ServiceConfig EmbeddedConfig(const ClientSettings& settings, engine::Log* log) {
  ::backend::ServiceConfig config;
  const auto file = settings.resourcesDirectory / "server-config.json";
  if (!settings.resourcesDirectory.empty()) {
    auto loaded = ::backend::LoadServiceConfig(file.string());
    if (loaded)
      config = std::move(*loaded);
    else if (log)
      log->Error("back-end: " + file.string() + ": " + loaded.error().message + "; the embedded service uses defaults");
  }
  if (!settings.rankTableId.empty()) config.rankTableId = settings.rankTableId;
  if (!settings.webClientId.empty()) config.signin.webClientId = settings.webClientId;
  config.faults = {};  // faults are for test servers, never the player's game
  // The in-process service answers this game alone and listens on no network, so trusting the
  // desktop stand-ins' keys lets nobody else in: the desktop sign-in and store work offline.
  config.development = true;
  return config;
}

}  // namespace

std::unique_ptr<Transport> TransportFor(const ClientSettings& settings, const ClientFiles& files, engine::Log* log) {
  if (settings.url.empty())
    return std::make_unique<EmbeddedTransport>(files.DatabaseFile(), EmbeddedConfig(settings, log));
  return std::make_unique<HttpTransport>(settings.url, settings.timeoutSeconds, settings.maxAnswerBytes);
}

}  // namespace platform::backend
