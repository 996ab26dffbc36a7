#pragma once
// The client's HTTP transport: each request goes to a berrimax-server at the base URL (the
// setting "backend.url", "http://127.0.0.1:8480"; scheme, host and port) on a connection of
// its own, so requests from several threads never wait for each other.
//
// Limits, so a dead, hung or hostile server gives a failed reply, never a hang or a flood:
// - the whole request (connecting, sending and reading the whole answer) ends by its deadline
//   (the setting "backend.timeoutSeconds", 10 s), however slowly the server sends;
// - an answer body over the cap (the setting "backend.maxAnswerBytes", 1 MiB) is not read
//   further: the request fails as soon as the answer says or shows it is larger.

#include <cstddef>
#include <string>

#include "platform/backend/transport.h"

namespace platform::backend {

class HttpTransport : public Transport {
 public:
  static constexpr double kDefaultTimeoutSeconds = 10.0;
  static constexpr std::size_t kDefaultMaxAnswerBytes = 1 << 20;

  HttpTransport(std::string baseUrl, double timeoutSeconds = kDefaultTimeoutSeconds,
                std::size_t maxAnswerBytes = kDefaultMaxAnswerBytes);

  std::string Open() override;
  TransportReply Send(const ::backend::Request& request) override;
  std::string Describe() const override;

 private:
  std::string baseUrl_;
  double timeoutSeconds_;
  std::size_t maxAnswerBytes_;
};

// "/v1/ranks/a b" + {"limit": "20"} -> "/v1/ranks/a%20b?limit=20": each path segment and the
// query percent-encoded.
std::string PathWithQuery(const ::backend::Request& request);
// Percent-encodes everything but unreserved characters (RFC 3986), for one path segment or
// query value.
std::string PercentEncode(const std::string& text);

}  // namespace platform::backend
