/*
 * Builds the client in two steps: a transport from the settings, then the client around it with
 * its file location and the engine's dispatcher and log. Without a transport the result is null,
 * which callers have to check.
 */
#include "account/BackendClientFactory.h"

#include "engine/engine.h"
#include "platform/analytics/data_directory.h"
#include "platform/backend/backend_client.h"
#include "platform/backend/http_transport.h"

namespace {

std::unique_ptr<platform::backend::Transport> MakeTransport(engine::Engine& engine) {
  const std::string url = engine.settings().Get<std::string>("backend.url", "");
  if (!url.empty()) {
    const double timeout =
        engine.settings().Get<double>("backend.timeoutSeconds", platform::backend::HttpTransport::kDefaultTimeoutSeconds);
    return std::make_unique<platform::backend::HttpTransport>(url, timeout);
  }
  // FIXME: the embedded service is wired here once it lands.
  engine.log().Error("No embedded back-end in this build; set backend.url to play against a server");
  return nullptr;
}

}  // namespace

std::shared_ptr<platform::backend::Client> MakeBackendClient() {
  engine::Engine& engine = engine::Current();
  auto transport = MakeTransport(engine);
  if (!transport) return nullptr;
  const auto dir = platform::DataDirectory(engine);
  // An empty directory has to stay an empty path: joined with "backend" it would become the
  // relative path "backend", under the working directory.
  platform::backend::ClientFiles files(dir.empty() ? std::filesystem::path() : dir / "backend");
  // The client owns the transport but gets plain pointers into the engine, so it must not use them
  // after the engine is gone.
  return std::make_shared<platform::backend::BackendClient>(std::move(transport), std::move(files),
                                                            &engine.dispatcher(), &engine.log());
}
