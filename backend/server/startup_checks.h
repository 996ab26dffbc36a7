// What berrimax-server checks before it serves anyone: that every key file the config names can
// be read and holds a key, and that the development keys (those every copy of the game
// carries, so anyone could sign with them) are trusted only by a server started with --dev.
#pragma once

#include <optional>
#include <string>

#include "backend/config.h"

namespace backend::server {

// One line saying why the server must not start and what to configure; nullopt when it may.
std::optional<std::string> StartupRefusal(const ServiceConfig& config, bool development);

}  // namespace backend::server
