#pragma once
// WebFiles over cpp-httplib: answers a request with the page's file when it is one.

#include <httplib.h>

#include "backend/server/web_files.h"

namespace backend::server {

// True when `request` was the page's and `response` now holds its answer.
bool ServeWebFile(const WebFiles& files, const httplib::Request& request, httplib::Response& response);

}  // namespace backend::server
