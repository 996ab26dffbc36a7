/*
 * Turns the answer of WebFiles into the server's HttpAnswer, and passes nullopt on as the sign
 * that the request is not the page's.
 */
#include "backend/server/web_files_http.h"

namespace backend::server {

std::optional<HttpAnswer> ServeWebFile(const WebFiles& files, const HttpRequest& request) {
  auto answer =
      files.Answer(request.method, request.path, request.Header("accept-encoding"), request.Header("if-none-match"));
  if (!answer) return std::nullopt;
  HttpAnswer http;
  http.status = answer->status;
  // Stands only when the answer has no Content-Type among its headers.
  http.contentType = "application/octet-stream";
  for (auto& [name, value] : answer->headers) {
    if (name == "Content-Type")
      http.contentType = value;
    else
      http.headers.emplace_back(name, value);
  }
  http.body = std::move(answer->body);
  return http;
}

}  // namespace backend::server
