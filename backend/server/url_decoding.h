// Percent-decoding of a request target: the path, and the query's name=value pairs.
#pragma once

#include <string>
#include <string_view>

#include "backend/server/http_message.h"

namespace backend::server {

// "%2F" becomes "/"; a '%' not followed by two hex digits stays as it is. With plusIsSpace (the
// query), '+' is a space too.
std::string PercentDecode(std::string_view text, bool plusIsSpace);
// "a=1&b=%20x&c" as {a,1}, {b, x}, {c,""}; empty pieces are skipped.
HeaderList ParseQuery(std::string_view query);

}  // namespace backend::server
