// The server's HTTP front end against any bytes a client may send: request lines, headers,
// chunked bodies, several requests in a row. The front end and the real service run once, on a
// loopback port of their own; each input is sent on a fresh connection, which is then shut for
// writing. The server never crashes or hangs; what it sends back is always whole HTTP answers
// (a 100 Continue at most before them), and none is a server error.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "backend/server/http_bridge.h"
#include "backend/server/http_front_end.h"
#include "backend/service.h"
#include "support/check.h"
#include "support/scratch_dir.h"

namespace {

using backend::server::HttpFrontEnd;

struct Server {
  fuzz::ScratchDir scratch{"http_requests"};
  std::unique_ptr<backend::Service> service;
  std::unique_ptr<HttpFrontEnd> http;
  std::thread loop;

  Server() {
    auto opened = backend::Service::OpenSqlite((scratch / "fuzz.db").string(), backend::ServiceConfig{});
    FUZZ_CHECK(opened.ok(), "the service opens");
    service = std::move(*opened);
    backend::server::FrontEndOptions options;
    options.workers = 2;
    options.requestDeadline = std::chrono::seconds(2);
    options.limits.maxHeadBytes = 4096;  // small limits, so inputs reach them
    options.limits.maxHeaders = 20;
    options.limits.maxBodyBytes = 8192;
    http = std::make_unique<HttpFrontEnd>(
        [this](const backend::server::HttpRequest& request) {
          return backend::server::WriteAnswer(service->Handle(backend::server::ToServiceRequest(request)));
        },
        options, nullptr);
    FUZZ_CHECK(http->Listen("127.0.0.1", 0).empty(), "the front end listens on loopback");
    loop = std::thread([this] { http->Run(); });
  }
  ~Server() {
    http->Stop();
    loop.join();
  }
};

// libFuzzer's timeout alarm interrupts a system call now and then (EINTR): each wait below goes
// on until its own deadline, and a connect so interrupted completes in the background.
using Clock = std::chrono::steady_clock;

// True when fd became ready for `events` before `deadline`.
bool WaitFor(int fd, short events, Clock::time_point deadline) {
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd ready{fd, events, 0};
    const int got = poll(&ready, 1, static_cast<int>(left));
    if (got == 1) return true;
    if (got < 0 && errno != EINTR) return false;
  }
}

bool Connect(int fd, const sockaddr_in& address) {
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return true;
  if (errno != EINTR) return false;
  if (!WaitFor(fd, POLLOUT, Clock::now() + std::chrono::seconds(20))) return false;
  int error = 0;
  socklen_t length = sizeof error;
  return getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
}

// Sends everything, shuts the sending side, and reads until the server closes (bounded).
std::string Exchange(int port, const std::string& bytes) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
  FUZZ_CHECK(Connect(fd, address), "the server accepts");
  for (size_t sent = 0; sent < bytes.size();) {
    ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // the server refused and closed: what it answered is still read
    sent += static_cast<size_t>(n);
  }
  shutdown(fd, SHUT_WR);
  // The front end's own limits (a 2 s request deadline, a 5 s idle wait) end any exchange well
  // inside this; the margin is for a machine busy with other work, where a handler can be slow.
  const auto deadline = Clock::now() + std::chrono::seconds(20);
  std::string received;
  for (;;) {
    FUZZ_CHECK(WaitFor(fd, POLLIN, deadline), "the server answers or closes within 20 s");
    char buffer[16384];
    ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    received.append(buffer, static_cast<size_t>(n));
  }
  close(fd);
  return received;
}

// Checks that `received` is whole answers, one after another; returns how many.
int CheckAnswers(const std::string& received) {
  size_t at = 0;
  const std::string kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
  if (received.compare(0, kContinue.size(), kContinue) == 0) at = kContinue.size();
  int answers = 0;
  while (at < received.size()) {
    FUZZ_CHECK(received.compare(at, 9, "HTTP/1.1 ") == 0, "an answer starts with its status line");
    size_t headEnd = received.find("\r\n\r\n", at);
    FUZZ_CHECK(headEnd != std::string::npos, "an answer's head is whole");
    std::string head = received.substr(at, headEnd - at);
    int status = std::stoi(head.substr(9, 3));
    FUZZ_CHECK(status >= 200 && status != 500, "a final status, never a server error");
    size_t length = head.find("Content-Length: ");
    FUZZ_CHECK(length != std::string::npos, "an answer gives its length");
    size_t bodyBytes = std::stoul(head.substr(length + 16));
    FUZZ_CHECK(received.size() >= headEnd + 4 + bodyBytes, "an answer's body is whole");
    at = headEnd + 4 + bodyBytes;
    ++answers;
  }
  return answers;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Server server;
  std::string bytes(reinterpret_cast<const char*>(data), size);
  CheckAnswers(Exchange(server.http->Port(), bytes));
  // The server still serves a plain request afterwards.
  FUZZ_CHECK(CheckAnswers(Exchange(server.http->Port(), "GET /v1/time HTTP/1.1\r\nHost: f\r\n\r\n")) == 1,
             "a plain request is answered after any input");
  return 0;
}
