// Translation between the front end's HTTP requests and the service's: the same method, path,
// query, Authorization header, body and peer, and back the status and JSON body.
#pragma once

#include "backend/request.h"
#include "backend/server/http_message.h"

namespace backend::server {

Request ToServiceRequest(const HttpRequest& http);
HttpAnswer WriteAnswer(const Response& answer);

}  // namespace backend::server
