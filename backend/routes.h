// The service's table of contents: every route with its method, path, handler, whether it
// needs a signed-in caller and whether it takes a JSON body.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "backend/result.h"
#include "backend/service_core.h"

namespace backend {

// Probe: public, and answered even while a fault (maintenance, added latency) holds the rest.
enum class Access { Public, SignedIn, Probe };
enum class Body { None, Json };

using Handler = Result<nlohmann::json> (ServiceCore::*)(const Call&);

struct Route {
  const char* name;
  const char* method;
  const char* path;  // segments in braces are parameters: /v1/tables/{table}/rows
  Handler handler;
  Access access;
  Body body;
};

const std::vector<Route>& Routes();

struct RouteMatch {
  const Route* route;
  std::map<std::string, std::string> params;
};

// The route of method and path: 404 when no path matches, 405 when the path matches but
// takes another method.
Result<RouteMatch> MatchRoute(const std::string& method, const std::string& path);

}  // namespace backend
