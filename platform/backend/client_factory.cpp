/*
 * Copies the back-end settings out of the engine into a plain ClientSettings, then builds a client
 * from such a value. MakeClient itself needs no engine, so settings filled in by hand serve as
 * well.
 */
#include "platform/backend/client_factory.h"

#include "engine/engine.h"
#include "platform/analytics/data_directory.h"
#include "platform/backend/http_transport.h"
#include "platform/backend/settings_transport.h"

namespace platform::backend {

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
  // An empty data directory must stay empty here: joined with "backend" it would become a relative
  // path, and files would land under the working directory.
  const auto folder = settings.dataDirectory.empty() ? std::filesystem::path() : settings.dataDirectory / "backend";
  ClientFiles files(folder);
  // The transport is made while `files` is still whole; the return below moves both into the
  // client.
  std::unique_ptr<Transport> transport = TransportFor(settings, files, log);
  if (log) log->Info("back-end: " + transport->Describe());
  return std::make_unique<BackendClient>(std::move(transport), std::move(files), dispatcher, log);
}

}  // namespace platform::backend
