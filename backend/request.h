// One request and its answer, the same for both transports: berrimax-server builds a Request
// from an HTTP request, the game's embedded transport builds it directly.
#pragma once

#include <map>
#include <string>

namespace backend {

struct Request {
  std::string method;                        // "GET", "POST", "PUT"
  std::string path;                          // "/v1/tables/user/rows" (no query string)
  std::map<std::string, std::string> query;  // decoded query parameters
  std::string authorization;                 // "Bearer <access token>" or ""
  std::string body;                          // raw body text (JSON or empty)
  std::string peer;                          // for rate limits and logs only; "embedded" in process
};

struct Response {
  int status = 200;
  std::string body;                            // JSON text
  std::map<std::string, std::string> headers;  // more HTTP headers: Retry-After of a 429
};

}  // namespace backend
