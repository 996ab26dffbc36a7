// Translation between cpp-httplib's requests and the service's: the same method, path,
// query, Authorization header and body, and back the status and JSON body.
#pragma once

#include <httplib.h>

#include "backend/request.h"

namespace backend::server {

Request ToServiceRequest(const httplib::Request& http);
void WriteAnswer(const Response& answer, httplib::Response& http);

}  // namespace backend::server
