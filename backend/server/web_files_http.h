#pragma once
// WebFiles over the server's HTTP front end: answers a request with the page's file when it is
// one.

#include <optional>

#include "backend/server/http_message.h"
#include "backend/server/web_files.h"

namespace backend::server {

// The page's answer to `request`, or nullopt when the request is not the page's.
std::optional<HttpAnswer> ServeWebFile(const WebFiles& files, const HttpRequest& request);

}  // namespace backend::server
