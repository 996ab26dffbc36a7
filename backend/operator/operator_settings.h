// The operator console's settings, the "operator" section of the server's --config file:
//   "operator": {"lockoutAfterFailedLogins": 5, "lockoutSeconds": 900, "sessionMinutes": 60,
//                "secureCookie": false}
// secureCookie marks the session cookie Secure; turn it on when the operator address is
// reached through TLS (a reverse proxy), so the browser never sends it in the clear.
#pragma once

#include <chrono>
#include <string>

#include "backend/result.h"

namespace backend::operator_console {

struct OperatorSettings {
  int lockoutAfterFailedLogins = 5;       // failed logins in a row that lock an operator out
  std::chrono::seconds lockout{15 * 60};  // how long the lock holds
  std::chrono::minutes session{60};       // how long a console login lasts
  bool secureCookie = false;              // the cookie only travels over TLS
};

// The settings of the config file at path (defaults for a missing section or key, and for an
// empty path); an Error naming a key of the wrong type.
Result<OperatorSettings> LoadOperatorSettings(const std::string& configPath);

}  // namespace backend::operator_console
