// The limits of the HTTP front end, each a setting of berrimax-server (see docs/backend.md).
#pragma once

#include <chrono>
#include <cstddef>

namespace backend::server {

struct ParseLimits {
  size_t maxHeadBytes = 32 * 1024;  // request line and headers together (and chunked trailers)
  size_t maxHeaders = 100;
  size_t maxBodyBytes = 128 * 1024;  // twice the service's own cap, so it answers bodies just over
};

struct FrontEndOptions {
  ParseLimits limits;
  std::chrono::milliseconds requestDeadline{10000};  // first byte to the end of the body
  std::chrono::milliseconds idleTimeout{5000};       // a kept-alive connection waiting for a request
  int connectionsPerPeer = 64;
  int maxConnections = 10000;
  int workers = 64;
};

}  // namespace backend::server
