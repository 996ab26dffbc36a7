// The browser build's back-end checks no Google sign-in tokens: the page signs in through the
// server that served it, so a key set is never fetched from here.
#include "backend/jwks_fetch.h"

namespace backend {

Result<FetchedJwks> FetchJwks(const std::string&, std::chrono::seconds) {
  return Unavailable("Google sign-in cannot check tokens right now: the key set is not fetched in the browser.");
}

}  // namespace backend
