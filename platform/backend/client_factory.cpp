#include "platform/backend/client_factory.h"

#include "engine/engine.h"
#include "platform/analytics/data_directory.h"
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

ClientSettings ReadClientSettings(engine::Engine& engine, const std::filesystem::path& resourcesDirectory) {
  const auto& s = engine.settings();
  ClientSettings settings;
  settings.url = s.Get<std::string>("backend.url", "");
  settings.timeoutSeconds = s.Get<double>("backend.timeoutSeconds", HttpTransport::kDefaultTimeoutSeconds);
  settings.maxAnswerBytes = static_cast<std::size_t>(
      s.Get<std::int64_t>("backend.maxAnswerBytes", static_cast<std::int64_t>(HttpTransport::kDefaultMaxAnswerBytes)));
  settings.rankTableId = s.Get<std::string>("backend.rankTableId", "");
  settings.webClientId = s.Get<std::string>("signin.webClientId", "");
  settings.dataDirectory = DataDirectory(engine);
  settings.resourcesDirectory = resourcesDirectory;
  return settings;
}

std::unique_ptr<BackendClient> MakeClient(const ClientSettings& settings, engine::Dispatcher* dispatcher,
                                          engine::Log* log) {
  const auto folder = settings.dataDirectory.empty() ? std::filesystem::path() : settings.dataDirectory / "backend";
  ClientFiles files(folder);
  std::unique_ptr<Transport> transport;
  if (settings.url.empty())
    transport = std::make_unique<EmbeddedTransport>(files.DatabaseFile(), EmbeddedConfig(settings, log));
  else
    transport = std::make_unique<HttpTransport>(settings.url, settings.timeoutSeconds, settings.maxAnswerBytes);
  if (log) log->Info("back-end: " + transport->Describe());
  return std::make_unique<BackendClient>(std::move(transport), std::move(files), dispatcher, log);
}

}  // namespace platform::backend
