// A loopback TCP proxy in front of a berrimax-server for tests of lost answers: each
// connection's request is read whole and forwarded; while answers are dropped, the proxy waits
// until the server has begun its answer (so the request was carried out) and then closes the
// connection without relaying it, as a phone losing its network at the wrong moment would.
// Otherwise the answer is relayed. One connection at a time, every wait bounded.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <string>
#include <thread>

namespace test_support {

class AnswerDroppingProxy {
 public:
  // Forwards to the server at 127.0.0.1:`serverPort`.
  explicit AnswerDroppingProxy(int serverPort) : serverPort_(serverPort) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = Loopback(0);
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 16) != 0)
      return;
    socklen_t size = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~AnswerDroppingProxy() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (listener_ >= 0) ::close(listener_);
  }
  AnswerDroppingProxy(const AnswerDroppingProxy&) = delete;
  AnswerDroppingProxy& operator=(const AnswerDroppingProxy&) = delete;

  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  bool Listening() const { return port_ > 0; }

  std::atomic<bool> dropAnswers = false;
  std::atomic<int> droppedAnswers = 0;

 private:
  static constexpr int kWaitMilliseconds = 10'000;

  static sockaddr_in Loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
  }
  static bool Readable(int fd) {
    pollfd ready{fd, POLLIN, 0};
    return ::poll(&ready, 1, kWaitMilliseconds) == 1;
  }
  static bool SendAll(int fd, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
      const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return false;
      sent += static_cast<std::size_t>(n);
    }
    return true;
  }
  // The request's head and its Content-Length bytes of body; "" when it never came whole.
  static std::string ReadRequest(int fd) {
    std::string bytes;
    char buffer[4096];
    std::size_t wanted = std::string::npos;
    while (bytes.size() < wanted && bytes.size() < (1u << 20) && Readable(fd)) {
      const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      bytes.append(buffer, static_cast<std::size_t>(n));
      const std::size_t headEnd = bytes.find("\r\n\r\n");
      if (wanted == std::string::npos && headEnd != std::string::npos)
        wanted = headEnd + 4 + ContentLength(bytes.substr(0, headEnd));
    }
    return bytes.size() == wanted ? bytes : "";
  }
  static std::size_t ContentLength(std::string head) {
    std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return std::tolower(c); });
    const std::size_t at = head.find("\r\ncontent-length:");
    return at == std::string::npos ? 0 : std::stoul(head.substr(at + 17));
  }

  void Serve() {
    while (!stop_) {
      pollfd ready{listener_, POLLIN, 0};
      if (::poll(&ready, 1, 50) != 1) continue;
      const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) continue;
      Carry(client);
      ::close(client);
    }
  }

  void Carry(int client) {
    const std::string request = ReadRequest(client);
    const int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = Loopback(serverPort_);
    if (request.empty() || server < 0 ||
        ::connect(server, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || !SendAll(server, request)) {
      if (server >= 0) ::close(server);
      return;
    }
    if (dropAnswers) {
      if (Readable(server)) ++droppedAnswers;  // the server answered: the request was carried out
    } else {
      char buffer[4096];
      while (Readable(server)) {
        const ssize_t n = ::recv(server, buffer, sizeof buffer, 0);
        if (n <= 0 || !SendAll(client, std::string(buffer, static_cast<std::size_t>(n)))) break;
      }
    }
    ::close(server);
  }

  int serverPort_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_ = false;
  std::thread thread_;
};

}  // namespace test_support
