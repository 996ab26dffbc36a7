#pragma once
// A server that misbehaves as a broken or hostile one would, on a loopback port of its own,
// for the tests of how the game copes. It reads each request's head and then, by its mode:
//   kHang             answers nothing until Release() (or its time runs out)
//   kTrickleHead      sends the status line one byte per `trickleSeconds`
//   kTrickleBody      sends a whole head with Content-Length 64, then a body byte per
//                     `trickleSeconds`
//   kOverCapDeclared  declares a 1 GiB body and sends it as fast as the client reads
//   kOverCapUndeclared  the same with no Content-Length (the body ends when the server closes)
//   kEndlessChunked   sends chunk after chunk and never the last one
// Every loop is bounded: at most kMaxBytes sent and kMaxSeconds spent on a connection, so a
// client that never gives up cannot keep the test running for ever. BytesSent() tells how
// much of a body went out before the client hung up.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

class BadHttpServer {
 public:
  enum class Mode { kHang, kTrickleHead, kTrickleBody, kOverCapDeclared, kOverCapUndeclared, kEndlessChunked };
  static constexpr std::int64_t kMaxBytes = std::int64_t{256} << 20;
  static constexpr double kMaxSeconds = 30;

  explicit BadHttpServer(Mode mode, double trickleSeconds = 0.2) : mode_(mode), trickleSeconds_(trickleSeconds) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t size = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
    ::listen(listener_, 16);
    thread_ = std::thread([this] { Serve(); });
  }
  ~BadHttpServer() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
    ::close(listener_);
  }
  BadHttpServer(const BadHttpServer&) = delete;
  BadHttpServer& operator=(const BadHttpServer&) = delete;

  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  // A hanging server lets its request go: it closes the connection unanswered.
  void Release() {
    {
      std::lock_guard lock(mutex_);
      released_ = true;
    }
    wake_.notify_all();
  }
  // Requests whose head was read, and whether one is being held (hang) right now.
  int RequestsSeen() const { return requests_.load(); }
  bool Holding() const { return holding_.load(); }
  // Whether the last hold ended by Release() rather than by the server's own time limit.
  bool HoldEndedByRelease() const { return endedByRelease_.load(); }
  std::int64_t BytesSent() const { return bytesSent_.load(); }
  // Connections the server has finished with and closed.
  int ConnectionsClosed() const { return connectionsClosed_.load(); }

 private:
  using Clock = std::chrono::steady_clock;

  void Serve() {
    while (!Stopping()) {
      pollfd waiting{listener_, POLLIN, 0};
      if (::poll(&waiting, 1, 20) <= 0) continue;
      const int connection = ::accept(listener_, nullptr, nullptr);
      if (connection < 0) continue;
      if (ReadHead(connection)) {
        ++requests_;
        Misbehave(connection);
      }
      ::close(connection);
      ++connectionsClosed_;
    }
  }

  bool Stopping() {
    std::lock_guard lock(mutex_);
    return stopping_;
  }

  bool ReadHead(int connection) {
    std::string head;
    char buffer[1024];
    const auto end = Clock::now() + std::chrono::seconds(5);
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536 && Clock::now() < end) {
      pollfd readable{connection, POLLIN, 0};
      if (::poll(&readable, 1, 20) <= 0) continue;
      const ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
      if (got <= 0) return false;
      head.append(buffer, static_cast<std::size_t>(got));
    }
    return head.find("\r\n\r\n") != std::string::npos;
  }

  void Misbehave(int connection) {
    const std::string chunk(16384, 'x');
    switch (mode_) {
      case Mode::kHang:
        Hold();
        return;
      case Mode::kTrickleHead:
        Trickle(connection, "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n{}");
        return;
      case Mode::kTrickleBody:
        if (Send(connection, "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 64\r\n\r\n"))
          Trickle(connection, std::string(64, ' '));
        return;
      case Mode::kOverCapDeclared:
        if (Send(connection, "HTTP/1.1 200 OK\r\nContent-Length: 1073741824\r\n\r\n")) Flood(connection, chunk);
        return;
      case Mode::kOverCapUndeclared:
        if (Send(connection, "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n")) Flood(connection, chunk);
        return;
      case Mode::kEndlessChunked:
        if (Send(connection, "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"))
          Flood(connection, "4000\r\n" + chunk + "\r\n");
        return;
    }
  }

  void Hold() {
    std::unique_lock lock(mutex_);
    holding_ = true;
    const bool released =
        wake_.wait_for(lock, std::chrono::duration<double>(kMaxSeconds), [this] { return released_ || stopping_; });
    endedByRelease_ = released && released_;
    released_ = false;
    holding_ = false;
  }

  void Trickle(int connection, const std::string& text) {
    const auto end = Clock::now() + std::chrono::duration<double>(kMaxSeconds);
    for (char byte : text) {
      std::unique_lock lock(mutex_);
      if (wake_.wait_for(lock, std::chrono::duration<double>(trickleSeconds_), [this] { return stopping_; })) return;
      lock.unlock();
      if (Clock::now() > end || !Send(connection, std::string(1, byte))) return;
    }
  }

  // Sends `piece` again and again until the client hangs up or a bound is reached.
  void Flood(int connection, const std::string& piece) {
    const auto end = Clock::now() + std::chrono::duration<double>(kMaxSeconds);
    while (bytesSent_ < kMaxBytes && Clock::now() < end)
      if (!Send(connection, piece)) return;
  }

  // False once the client has hung up (or the server is stopping, or its time ran out).
  bool Send(int connection, const std::string& text) {
    const auto end = Clock::now() + std::chrono::duration<double>(kMaxSeconds);
    std::size_t done = 0;
    while (done < text.size()) {
      const ssize_t sent = ::send(connection, text.data() + done, text.size() - done, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (sent > 0) {
        done += static_cast<std::size_t>(sent);
        bytesSent_ += sent;
        continue;
      }
      if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return false;
      if (Stopping() || Clock::now() > end) return false;
      pollfd writable{connection, POLLOUT, 0};
      ::poll(&writable, 1, 20);
    }
    return true;
  }

  const Mode mode_;
  const double trickleSeconds_;
  int listener_ = -1;
  int port_ = 0;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  bool released_ = false;
  std::atomic<int> requests_{0};
  std::atomic<bool> holding_{false};
  std::atomic<bool> endedByRelease_{false};
  std::atomic<std::int64_t> bytesSent_{0};
  std::atomic<int> connectionsClosed_{0};
  std::thread thread_;  // last: starts once everything above is set
};
