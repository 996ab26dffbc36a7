#pragma once
// Makes the game's back-end client from the settings: the embedded service (its database in
// the data directory) when "backend.url" is empty, else HTTP to that server with
// "backend.timeoutSeconds". Null when none can be made (logged).

#include <memory>

namespace platform::backend {
class Client;
}

std::shared_ptr<platform::backend::Client> MakeBackendClient();
