#include "backend/server/web_files_http.h"

namespace backend::server {

bool ServeWebFile(const WebFiles& files, const httplib::Request& request, httplib::Response& response) {
  auto answer = files.Answer(request.method, request.path, request.get_header_value("Accept-Encoding"));
  if (!answer) return false;
  response.status = answer->status;
  std::string type = "application/octet-stream";
  for (auto& [name, value] : answer->headers) {
    if (name == "Content-Type")
      type = value;
    else
      response.set_header(name, value);
  }
  response.set_content(std::move(answer->body), type);
  return true;
}

}  // namespace backend::server
