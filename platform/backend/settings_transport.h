#pragma once
// The transport the client's settings ask for: the embedded service when backend.url is
// empty, else HTTP to that server. The browser build has its own (web/): the page always
// talks to the server that served it and carries no service of its own.

#include <memory>

#include "engine/core/log.h"
#include "platform/backend/client_factory.h"
#include "platform/backend/client_files.h"
#include "platform/backend/transport.h"

namespace platform::backend {

std::unique_ptr<Transport> TransportFor(const ClientSettings& settings, const ClientFiles& files, engine::Log* log);

}  // namespace platform::backend
