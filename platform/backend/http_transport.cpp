/*
 * Sends each request through a fresh library client and gathers the answer's body itself, under a
 * size cap. A watchdog on a second thread stops the client once the deadline passes. Failures come
 * back as status 0 with a reason, while an answer with any HTTP status counts as a reply.
 */
#include "platform/backend/http_transport.h"

#include <httplib.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <regex>

#include "platform/backend/http_transport_watchdog.h"

namespace platform::backend {

namespace {

std::chrono::microseconds Timeout(double seconds) {
  // Written as a negation so that NaN, like zero and negative values, falls back to the default.
  if (!(seconds > 0) || !std::isfinite(seconds)) seconds = HttpTransport::kDefaultTimeoutSeconds;
  return std::chrono::microseconds(static_cast<long long>(seconds * 1e6));
}

// Goes through Timeout so the text names the deadline really applied: 2.5 gives "2.5 s", 0 gives
// "10 s".
std::string FormatSeconds(double seconds) {
  const auto timeout = std::chrono::duration_cast<std::chrono::milliseconds>(Timeout(seconds));
  char text[32];
  std::snprintf(text, sizeof text, "%g s", static_cast<double>(timeout.count()) / 1000);
  return text;
}

// The answer's Content-Length says it is larger than `cap`. A length that is no number is
// left to the library, which refuses it.
bool DeclaresMoreThan(const httplib::Response& head, std::size_t cap) {
  const std::string length = head.get_header_value("Content-Length");
  std::uint64_t bytes = 0;
  const auto [end, error] = std::from_chars(length.data(), length.data() + length.size(), bytes);
  // A number too big for 64 bits is certainly over the cap. A missing header or "12x" counts as
  // undeclared below, and a length equal to the cap passes.
  if (error == std::errc::result_out_of_range) return true;
  return error == std::errc() && end == length.data() + length.size() && bytes > cap;
}

// "http://host:port" or "https://host", nothing more: the routes are the service's own.
bool IsBaseUrl(const std::string& url) {
  static const std::regex form(R"(^https?://[A-Za-z0-9.\-]+(:[0-9]{1,5})?/?$)");
  return std::regex_match(url, form);
}

}  // namespace

HttpTransport::HttpTransport(std::string baseUrl, double timeoutSeconds, std::size_t maxAnswerBytes)
    : baseUrl_(std::move(baseUrl)),
      timeoutSeconds_(timeoutSeconds),
      maxAnswerBytes_(maxAnswerBytes > 0 ? maxAnswerBytes : kDefaultMaxAnswerBytes) {}

// Checks the address only and contacts no server, so one that is down first shows in Send.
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

  // The body is gathered here rather than by the library, which would take any size.
  std::string body;
  bool tooLarge = false;
  // Returning false ends the request before the body is read. An answer that declares no length is
  // caught by the receiver below.
  out.response_handler = [&](const httplib::Response& head) {
    tooLarge = DeclaresMoreThan(head, maxAnswerBytes_);
    return !tooLarge;
  };
  out.content_receiver = [&](const char* data, std::size_t size, std::uint64_t, std::uint64_t) {
    // `body` never outgrows the cap, so the subtraction cannot wrap. With a cap of 1048576 and
    // 1048000 bytes held, a piece of 576 still fits and one of 577 is refused.
    if (size > maxAnswerBytes_ - body.size()) {
      tooLarge = true;
      return false;
    }
    body.append(data, size);
    return true;
  };

  httplib::Response in;
  httplib::Error error = httplib::Error::Success;
  // Declared after `client`, so it is destroyed first and its thread cannot call stop() on a
  // client that is gone.
  HttpTransportWatchdog watchdog(timeout, [&client] { client.stop(); });
  const bool answered = client.send(out, in, error);
  const bool late = watchdog.Finish();
  // The specific reasons come before the library's error, which would only tell of a broken-off
  // request. A late request fails even if its answer was completed.
  if (tooLarge) return {0, "", "the answer is larger than " + std::to_string(maxAnswerBytes_) + " bytes"};
  if (late) return {0, "", "no whole answer within " + FormatSeconds(timeoutSeconds_)};
  if (!answered) return {0, "", httplib::to_string(error)};
  return {in.status, std::move(body), ""};
}

std::string HttpTransport::Describe() const { return "back-end server at " + baseUrl_; }

}  // namespace platform::backend
