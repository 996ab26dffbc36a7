/*
 * Copies the fields one by one in each direction. Of the request's headers only Authorization goes
 * across, under its lowercase name, while all the headers of the answer are carried back as a list
 * of pairs.
 */
#include "backend/server/http_bridge.h"

namespace backend::server {

Request ToServiceRequest(const HttpRequest& http) {
  Request request;
  request.method = http.method;
  request.path = http.path;
  for (const auto& [name, value] : http.query) request.query.emplace(name, value);  // the first wins
  request.authorization = http.Header("authorization");
  request.body = http.body;
  request.peer = http.peer;
  return request;
}

HttpAnswer WriteAnswer(const Response& answer) {
  HttpAnswer http;
  http.status = answer.status;
  http.body = answer.body;
  for (const auto& [name, value] : answer.headers) http.headers.emplace_back(name, value);
  return http;
}

}  // namespace backend::server
