// One HTTP request as the front end read it, and the answer a handler gives back.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace backend::server {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
  std::string method;
  std::string path;    // percent-decoded, without the query
  HeaderList query;    // decoded, in the order sent ('+' is a space)
  HeaderList headers;  // names in lower case
  std::string body;    // after any chunked coding is undone
  bool keepAlive = true;
  std::string peer;  // the client's address

  // The first header of that (lower-case) name, or "".
  std::string Header(std::string_view name) const;
};

struct HttpAnswer {
  int status = 200;
  std::string contentType = "application/json; charset=utf-8";
  HeaderList headers;  // any beyond the content type and length
  std::string body;
};

// The answer as bytes on the wire. A HEAD answer keeps its length but not its body.
std::string SerializeAnswer(const HttpAnswer& answer, bool closeAfter, bool headOnly);

}  // namespace backend::server
