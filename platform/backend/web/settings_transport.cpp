// The browser's transport: HTTP to the server that served the page (web/pre.js writes its
// address into backend.url). The embedded service and its SQLite stay out of the page, which
// is most of the download they would add.
#include "platform/backend/settings_transport.h"

#include "platform/backend/http_transport.h"

namespace platform::backend {

std::unique_ptr<Transport> TransportFor(const ClientSettings& settings, const ClientFiles&, engine::Log*) {
  return std::make_unique<HttpTransport>(settings.url, settings.timeoutSeconds, settings.maxAnswerBytes);
}

}  // namespace platform::backend
