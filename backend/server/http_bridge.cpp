#include "backend/server/http_bridge.h"

namespace backend::server {

Request ToServiceRequest(const httplib::Request& http) {
  Request request;
  request.method = http.method;
  request.path = http.path;
  for (const auto& [name, value] : http.params) request.query.emplace(name, value);
  request.authorization = http.get_header_value("Authorization");
  request.body = http.body;
  request.peer = http.remote_addr;
  return request;
}

void WriteAnswer(const Response& answer, httplib::Response& http) {
  http.status = answer.status;
  http.set_content(answer.body, "application/json; charset=utf-8");
  for (const auto& [name, value] : answer.headers) http.set_header(name, value);
}

}  // namespace backend::server
