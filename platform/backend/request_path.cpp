#include "platform/backend/http_transport.h"

namespace platform::backend {

namespace {

bool Unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

}  // namespace

std::string PercentEncode(const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if (Unreserved(c)) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string PathWithQuery(const ::backend::Request& request) {
  // Each segment between the slashes is encoded on its own, so a name with a space or a '?'
  // stays one segment.
  std::string path;
  std::size_t begin = 0;
  while (begin < request.path.size()) {
    std::size_t slash = request.path.find('/', begin);
    if (slash == std::string::npos) slash = request.path.size();
    path += PercentEncode(request.path.substr(begin, slash - begin));
    if (slash < request.path.size()) path += '/';
    begin = slash + 1;
  }
  char separator = '?';
  for (const auto& [name, value] : request.query) {
    path += separator + PercentEncode(name) + "=" + PercentEncode(value);
    separator = '&';
  }
  return path;
}

}  // namespace platform::backend
