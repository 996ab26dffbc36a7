// The HTTP transport in the browser: each request goes out through the browser's own fetch
// (emscripten's Fetch API, synchronous XHR on the calling worker thread), to the same routes
// and with the same timeout as on the desktop. A request made on the page's main thread (a
// blocking call from a button) is sent from a helper thread, since the main thread cannot wait
// for a synchronous request of its own.
#include "platform/backend/http_transport.h"

#include <emscripten/fetch.h>
#include <emscripten/threading.h>

#include <cmath>
#include <cstring>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace platform::backend {

namespace {

unsigned long TimeoutMilliseconds(double seconds) {
  if (!(seconds > 0) || !std::isfinite(seconds)) seconds = HttpTransport::kDefaultTimeoutSeconds;
  return static_cast<unsigned long>(seconds * 1000);
}

bool IsBaseUrl(const std::string& url) {
  static const std::regex form(R"(^https?://[A-Za-z0-9.\-]+(:[0-9]{1,5})?/?$)");
  return std::regex_match(url, form);
}

std::string WithoutTrailingSlash(std::string url) {
  if (!url.empty() && url.back() == '/') url.pop_back();
  return url;
}

TransportReply Fetch(const std::string& url, const ::backend::Request& request, unsigned long timeoutMs,
                     std::size_t maxAnswerBytes) {
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strncpy(attr.requestMethod, request.method.c_str(), sizeof attr.requestMethod - 1);
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_SYNCHRONOUS | EMSCRIPTEN_FETCH_REPLACE;
  attr.timeoutMSecs = timeoutMs;
  std::vector<const char*> headers = {"Accept", "application/json"};
  if (!request.authorization.empty()) headers.insert(headers.end(), {"Authorization", request.authorization.c_str()});
  if (!request.body.empty()) headers.insert(headers.end(), {"Content-Type", "application/json"});
  headers.push_back(nullptr);
  attr.requestHeaders = headers.data();
  if (!request.body.empty()) {
    attr.requestData = request.body.data();
    attr.requestDataSize = request.body.size();
  }
  emscripten_fetch_t* fetch = emscripten_fetch(&attr, url.c_str());
  if (!fetch) return {0, "", "the browser refused the request"};
  TransportReply reply;
  reply.status = fetch->status;
  if (fetch->status == 0) {
    reply.failure =
        fetch->readyState == 4 ? "no answer (connection refused, or timed out)" : "the request did not finish";
  } else if (fetch->numBytes > maxAnswerBytes) {
    // The browser has read it already; the game still takes no answer over the cap.
    reply = {0, "", "the answer is larger than " + std::to_string(maxAnswerBytes) + " bytes"};
  } else if (fetch->data && fetch->numBytes > 0) {
    reply.body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
  }
  emscripten_fetch_close(fetch);
  return reply;
}

}  // namespace

HttpTransport::HttpTransport(std::string baseUrl, double timeoutSeconds, std::size_t maxAnswerBytes)
    : baseUrl_(std::move(baseUrl)),
      timeoutSeconds_(timeoutSeconds),
      maxAnswerBytes_(maxAnswerBytes > 0 ? maxAnswerBytes : kDefaultMaxAnswerBytes) {}

std::string HttpTransport::Open() {
  if (IsBaseUrl(baseUrl_)) return "";
  return "the back-end address \"" + baseUrl_ + "\" is not of the form http://host:port";
}

TransportReply HttpTransport::Send(const ::backend::Request& request) {
  if (!IsBaseUrl(baseUrl_)) return {0, "", "the back-end address is not of the form http://host:port"};
  const std::string url = WithoutTrailingSlash(baseUrl_) + PathWithQuery(request);
  const unsigned long timeoutMs = TimeoutMilliseconds(timeoutSeconds_);
  if (!emscripten_is_main_browser_thread()) return Fetch(url, request, timeoutMs, maxAnswerBytes_);
  TransportReply reply;
  std::thread sender([&] { reply = Fetch(url, request, timeoutMs, maxAnswerBytes_); });
  sender.join();
  return reply;
}

std::string HttpTransport::Describe() const { return "back-end server at " + baseUrl_; }

}  // namespace platform::backend
