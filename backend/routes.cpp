/*
 * Finds the handler for a request by comparing its path, segment by segment, with a fixed table.
 * MatchRoute cuts the path, tries it against each route's pre-cut pattern in table order, and
 * returns the first route that fits in both path and method, with the values its braces captured.
 * The table and the patterns are built once and share their indexes, so entry i of one always
 * belongs to entry i of the other.
 */
#include "backend/routes.h"

#include <algorithm>

namespace backend {

const std::vector<Route>& Routes() {
  using S = ServiceCore;
  // Static, because RouteMatch hands out pointers into this vector; they stay valid after the call
  // returns.
  static const std::vector<Route> kRoutes = {
      // name                  method  path                                  handler                    access body
      {"guest login", "POST", "/v1/auth/guest", &S::GuestLogin, Access::Public, Body::Json},
      {"federation login", "POST", "/v1/auth/federation", &S::FederationLogin, Access::Public, Body::Json},
      {"token refresh", "POST", "/v1/auth/refresh", &S::RefreshTokens, Access::Public, Body::Json},
      {"link federation", "POST", "/v1/account/link", &S::LinkFederation, Access::SignedIn, Body::Json},
      {"account info", "GET", "/v1/account/me", &S::AccountInfo, Access::SignedIn, Body::None},
      {"nickname check", "POST", "/v1/nickname/check", &S::CheckNicknameFree, Access::SignedIn, Body::Json},
      {"nickname set", "PUT", "/v1/account/nickname", &S::SetNickname, Access::SignedIn, Body::Json},
      {"server time", "GET", "/v1/time", &S::ServerTime, Access::Public, Body::None},
      {"own rows", "GET", "/v1/tables/{table}/rows", &S::ReadOwnRows, Access::SignedIn, Body::None},
      {"row insert", "POST", "/v1/tables/{table}/rows", &S::InsertRow, Access::SignedIn, Body::Json},
      {"row update", "PUT", "/v1/tables/{table}/rows/{inDate}", &S::UpdateRow, Access::SignedIn, Body::Json},
      {"rank score", "PUT", "/v1/ranks/{rankId}/score", &S::UpdateRankScore, Access::SignedIn, Body::Json},
      {"rank list", "GET", "/v1/ranks/{rankId}", &S::RankList, Access::SignedIn, Body::None},
      {"own rank", "GET", "/v1/ranks/{rankId}/me", &S::OwnRank, Access::SignedIn, Body::None},
      {"rank by score", "GET", "/v1/ranks/{rankId}/by-score", &S::RankByScore, Access::SignedIn, Body::None},
      {"google receipt", "POST", "/v1/receipts/google", &S::ValidateGoogleReceipt, Access::SignedIn, Body::Json},
      {"health", "GET", "/healthz", &S::Health, Access::Probe, Body::None},
      {"readiness", "GET", "/readyz", &S::Readiness, Access::Probe, Body::None},
  };
  return kRoutes;
}

namespace {

// Empty segments are dropped, so "/v1//time/" gives {"v1", "time"} and matches the same route as
// "/v1/time". Fit relies on this when it calls front() on a segment.
std::vector<std::string> Segments(const std::string& path) {
  std::vector<std::string> segments;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = std::min(path.find('/', start), path.size());
    if (end > start) segments.push_back(path.substr(start, end - start));
    // When no slash is left, end is the path's size, so start passes it and the loop ends.
    start = end + 1;
  }
  return segments;
}

// Every route's path cut into segments, once, in the order of Routes().
const std::vector<std::vector<std::string>>& RoutePatterns() {
  static const std::vector<std::vector<std::string>> kPatterns = [] {
    std::vector<std::vector<std::string>> patterns;
    for (const Route& route : Routes()) patterns.push_back(Segments(route.path));
    return patterns;
  }();
  return kPatterns;
}

// The parameters when the path fits the pattern.
std::optional<std::map<std::string, std::string>> Fit(const std::vector<std::string>& pattern,
                                                      const std::vector<std::string>& path) {
  // A parameter stands for exactly one segment, so paths of different lengths cannot fit.
  if (pattern.size() != path.size()) return std::nullopt;
  std::map<std::string, std::string> params;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i].front() == '{') {
      // Takes off the braces: "{table}" has 7 characters, and substr(1, 5) leaves "table". The
      // value is the segment as it came, with no decoding here.
      params[pattern[i].substr(1, pattern[i].size() - 2)] = path[i];
    } else if (pattern[i] != path[i]) {
      return std::nullopt;
    }
  }
  return params;
}

}  // namespace

Result<RouteMatch> MatchRoute(const std::string& method, const std::string& path) {
  auto segments = Segments(path);
  bool pathKnown = false;
  const std::vector<Route>& routes = Routes();
  for (size_t i = 0; i < routes.size(); ++i) {
    const Route& route = routes[i];
    auto params = Fit(RoutePatterns()[i], segments);
    if (!params) continue;
    // A wrong method does not end the search: "/v1/tables/user/rows" fits the GET route first, and
    // a POST has to reach the next one.
    if (method == route.method) return RouteMatch{&route, std::move(*params)};
    pathKnown = true;
  }
  if (pathKnown) return MethodNotAllowed("This address does not take this method.");
  return NotFound("There is nothing at this address.");
}

}  // namespace backend
