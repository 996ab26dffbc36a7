// Web addresses as the store's HTTP calls need them: "https://host[:port][/path]" split into
// the part an HTTP client connects to and the path, and percent-encoding of one path segment
// or form value (everything but letters, digits and "-._~").
#pragma once

#include <optional>
#include <string>

namespace backend {

struct WebAddress {
  std::string origin;  // "https://host:port"
  std::string path;    // "" or "/prefix", without a trailing '/'
};

// nullopt unless the text starts with http:// or https:// and names a host.
std::optional<WebAddress> SplitWebAddress(const std::string& url);

std::string PercentEncode(const std::string& text);

}  // namespace backend
