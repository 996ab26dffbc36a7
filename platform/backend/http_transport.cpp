#include "platform/backend/http_transport.h"

#include <httplib.h>

#include <chrono>
#include <cmath>
#include <regex>

namespace platform::backend {

namespace {

std::chrono::microseconds Timeout(double seconds) {
  if (!(seconds > 0) || !std::isfinite(seconds)) seconds = HttpTransport::kDefaultTimeoutSeconds;
  return std::chrono::microseconds(static_cast<long long>(seconds * 1e6));
}

// "http://host:port" or "https://host", nothing more: the routes are the service's own.
bool IsBaseUrl(const std::string& url) {
  static const std::regex form(R"(^https?://[A-Za-z0-9.\-]+(:[0-9]{1,5})?/?$)");
  return std::regex_match(url, form);
}

}  // namespace

HttpTransport::HttpTransport(std::string baseUrl, double timeoutSeconds)
    : baseUrl_(std::move(baseUrl)), timeoutSeconds_(timeoutSeconds) {}

std::string HttpTransport::Open() {
  if (IsBaseUrl(baseUrl_) && httplib::Client(baseUrl_).is_valid()) return "";
  return "the back-end address \"" + baseUrl_ + "\" is not of the form http://host:port";
}

TransportReply HttpTransport::Send(const ::backend::Request& request) {
  if (!IsBaseUrl(baseUrl_)) return {0, "", "the back-end address is not of the form http://host:port"};
  httplib::Client client(baseUrl_);
  if (!client.is_valid()) return {0, "", "the back-end address is not of the form http://host:port"};
  const auto timeout = Timeout(timeoutSeconds_);
  client.set_connection_timeout(timeout);
  client.set_read_timeout(timeout);
  client.set_write_timeout(timeout);
  client.set_keep_alive(false);
  client.set_url_encode(false);  // the client encodes paths and queries itself

  httplib::Request out;
  out.method = request.method;
  out.path = PathWithQuery(request);
  out.body = request.body;
  if (!request.authorization.empty()) out.headers.emplace("Authorization", request.authorization);
  if (!request.body.empty()) out.headers.emplace("Content-Type", "application/json");
  out.headers.emplace("Accept", "application/json");

  httplib::Response in;
  httplib::Error error = httplib::Error::Success;
  if (!client.send(out, in, error)) return {0, "", httplib::to_string(error)};
  return {in.status, std::move(in.body), ""};
}

std::string HttpTransport::Describe() const { return "back-end server at " + baseUrl_; }

}  // namespace platform::backend
