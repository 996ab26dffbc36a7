#pragma once
// How the client reaches the service: one request in, the service's status and body out.
// The embedded transport calls the service in the game's own process; the HTTP transport
// sends the same request to a berrimax-server. Send is called from several threads at once.

#include <string>

#include "backend/request.h"

namespace platform::backend {

struct TransportReply {
  int status = 0;       // the service's HTTP status; 0 when no answer came
  std::string body;     // its JSON text
  std::string failure;  // why no answer came, for the log ("connection refused")
};

class Transport {
 public:
  virtual ~Transport() = default;
  // Gets the transport ready (opens the embedded database); "" when ready, else why not.
  virtual std::string Open() = 0;
  virtual TransportReply Send(const ::backend::Request& request) = 0;
  // For the log: "embedded service (/home/me/.local/share/berrimax/backend/berrimax.db)".
  virtual std::string Describe() const = 0;
};

}  // namespace platform::backend
