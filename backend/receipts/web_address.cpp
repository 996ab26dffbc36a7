/*
 * Splits an address by plain text search and escapes text byte by byte; neither function keeps any
 * state.
 */
#include "backend/receipts/web_address.h"

#include <cctype>

namespace backend {

std::optional<WebAddress> SplitWebAddress(const std::string& url) {
  const bool known = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
  if (!known) return std::nullopt;
  const std::size_t hostStart = url.find("://") + 3;
  const std::size_t pathStart = url.find('/', hostStart);
  WebAddress address{url.substr(0, pathStart), pathStart == std::string::npos ? "" : url.substr(pathStart)};
  if (address.origin.size() == hostStart) return std::nullopt;
  while (!address.path.empty() && address.path.back() == '/') address.path.pop_back();
  return address;
}

std::string PercentEncode(const std::string& text) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  // Unsigned, so that a byte such as 0xC3 indexes the table at 12 and 3, never below zero.
  for (unsigned char c : text) {
    // Letters and digits by their codes: the locale's classes must not decide what is sent.
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                            c == '.' || c == '_' || c == '~';
    if (unreserved) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace backend
