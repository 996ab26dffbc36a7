// A bare TCP client for the tests that speak HTTP by hand (pipelining, slow or oversized heads),
// from any loopback address. Every wait is bounded.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <regex>
#include <string>
#include <vector>

namespace backend_test {

class RawConnection {
 public:
  // Connects from `from` (any 127/8 address) to 127.0.0.1:port.
  RawConnection(int port, const std::string& from = "127.0.0.1") {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, from.c_str(), &local.sin_addr);
    bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local);
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
    connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&server), sizeof server) == 0;
  }
  ~RawConnection() { close(fd_); }
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  bool Connected() const { return connected_; }
  bool Send(const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
      ssize_t n = send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return false;
      sent += static_cast<size_t>(n);
    }
    return true;
  }
  // Reads until the server closes, `answers` answers have arrived, or the timeout.
  std::string Receive(size_t answers = SIZE_MAX, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    std::string received;
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (Statuses(received).size() < answers) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      pollfd ready{fd_, POLLIN, 0};
      if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0) break;
      char buffer[16384];
      ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      received.append(buffer, static_cast<size_t>(n));
    }
    return received;
  }

  // The status of every complete answer in what was received, in order.
  static std::vector<int> Statuses(const std::string& received) {
    std::vector<int> statuses;
    size_t at = 0;
    static const std::regex kLength("Content-Length: (\\d+)", std::regex::icase);
    while (received.compare(at, 9, "HTTP/1.1 ") == 0) {
      size_t headEnd = received.find("\r\n\r\n", at);
      if (headEnd == std::string::npos) break;
      std::smatch length;
      std::string head = received.substr(at, headEnd - at);
      size_t bodyBytes = std::regex_search(head, length, kLength) ? std::stoul(length[1]) : 0;
      if (received.size() < headEnd + 4 + bodyBytes) break;
      statuses.push_back(std::stoi(received.substr(at + 9, 3)));
      at = headEnd + 4 + bodyBytes;
    }
    return statuses;
  }

 private:
  int fd_ = -1;
  bool connected_ = false;
};

}  // namespace backend_test
