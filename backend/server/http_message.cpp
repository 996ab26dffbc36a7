/*
 * Builds the wire form of an answer and looks up request headers. SerializeAnswer writes the
 * status line, the content type and length, the handler's own headers, a blank line and then the
 * body.
 */
#include "backend/server/http_message.h"

namespace backend::server {

namespace {

const char* Reason(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 201:
      return "Created";
    case 204:
      return "No Content";
    case 304:
      return "Not Modified";
    case 400:
      return "Bad Request";
    case 401:
      return "Unauthorized";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 405:
      return "Method Not Allowed";
    case 408:
      return "Request Timeout";
    case 409:
      return "Conflict";
    case 413:
      return "Content Too Large";
    case 429:
      return "Too Many Requests";
    case 431:
      return "Request Header Fields Too Large";
    case 500:
      return "Internal Server Error";
    case 501:
      return "Not Implemented";
    case 503:
      return "Service Unavailable";
    case 505:
      return "HTTP Version Not Supported";
    default:
      // A status not listed still gets a phrase: 418 goes out as "HTTP/1.1 418 Status".
      return "Status";
  }
}

}  // namespace

std::string HttpRequest::Header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    // The match is exact, so a name with capitals finds nothing among the lower-case keys.
    if (key == name) return value;
  }
  return "";
}

std::string SerializeAnswer(const HttpAnswer& answer, bool closeAfter, bool headOnly) {
  std::string out = "HTTP/1.1 " + std::to_string(answer.status) + " " + Reason(answer.status) + "\r\n";
  out += "Content-Type: " + answer.contentType + "\r\n";
  // Counted even when headOnly drops the body: a HEAD answer for 120 bytes says 120 and sends
  // none.
  out += "Content-Length: " + std::to_string(answer.body.size()) + "\r\n";
  for (const auto& [name, value] : answer.headers) out += name + ": " + value + "\r\n";
  if (closeAfter) out += "Connection: close\r\n";
  out += "\r\n";
  if (!headOnly) out += answer.body;
  return out;
}

}  // namespace backend::server
