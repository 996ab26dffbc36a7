#include "backend/receipts/web_address.h"
#include "platform/backend/http_transport.h"

namespace platform::backend {

// One encoder for the game's calls and the server's own: the back-end's.
std::string PercentEncode(const std::string& text) { return ::backend::PercentEncode(text); }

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
