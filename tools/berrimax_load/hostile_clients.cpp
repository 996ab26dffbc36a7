#include "hostile_clients.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>

namespace berrimax_load {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kFloodHeaders = 1000;
constexpr int kPipelineDepth = 200;

int Connect(const Endpoint& server, const std::string& from) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_in local{};
  local.sin_family = AF_INET;
  inet_pton(AF_INET, from.c_str(), &local.sin_addr);
  sockaddr_in remote{};
  remote.sin_family = AF_INET;
  remote.sin_port = htons(static_cast<uint16_t>(server.port));
  inet_pton(AF_INET, server.host.c_str(), &remote.sin_addr);
  timeval timeout{5, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
  if (bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
      connect(fd, reinterpret_cast<sockaddr*>(&remote), sizeof remote) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

bool SendAll(int fd, const std::string& bytes) {
  for (size_t sent = 0; sent < bytes.size();) {
    ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

// Reads until `answers` status lines have arrived, the server closes, or 5 s pass.
std::string ReadAnswers(int fd, int answers) {
  std::string received;
  auto count = [&received] {
    int found = 0;
    for (size_t at = received.find("HTTP/1.1 "); at != std::string::npos; at = received.find("HTTP/1.1 ", at + 1)) {
      ++found;
    }
    return found;
  };
  while (count() < answers) {
    char buffer[65536];
    ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    received.append(buffer, static_cast<size_t>(n));
  }
  return received;
}

std::string SlowAddress(int index) { return "127.0.0." + std::to_string(2 + index / HostileClients::kSlowPerAddress); }

}  // namespace

HostileClients::HostileClients(const Endpoint& server, int slowConnections)
    : server_(server), slowConnections_(slowConnections) {}

HostileClients::~HostileClients() { Join(); }

void HostileClients::Start(Clock::time_point deadline) {
  threads_.emplace_back([this, deadline] { TrickleSlowHeads(deadline); });
  threads_.emplace_back([this, deadline] { FloodHeaders(deadline); });
  threads_.emplace_back([this, deadline] { Pipeline(deadline); });
}

void HostileClients::Join() {
  for (auto& thread : threads_) thread.join();
  threads_.clear();
}

// Every connection sends one more byte of a head that never ends every 2 s; one the server
// closed (its deadline passed) is opened again, so the count stays up the whole run.
void HostileClients::TrickleSlowHeads(Clock::time_point deadline) {
  std::vector<int> connections(static_cast<size_t>(slowConnections_), -1);
  while (Clock::now() < deadline) {
    auto round = Clock::now();
    for (size_t i = 0; i < connections.size() && Clock::now() < deadline; ++i) {
      int& fd = connections[i];
      if (fd >= 0 && !SendAll(fd, "X")) {
        close(fd);
        fd = -1;
        ++slowReopened_;
      }
      if (fd < 0) {
        fd = Connect(server_, SlowAddress(static_cast<int>(i)));
        if (fd >= 0 && !SendAll(fd, "GET /v1/time HTTP/1.1\r\nX-Slow: ")) {
          close(fd);
          fd = -1;
        }
      }
    }
    while (Clock::now() < deadline && Clock::now() - round < std::chrono::seconds(2)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  for (int fd : connections) {
    if (fd >= 0) close(fd);
  }
}

// Heads of a thousand small headers, one after another, each answered 431.
void HostileClients::FloodHeaders(Clock::time_point deadline) {
  std::string flood = "GET /v1/time HTTP/1.1\r\nHost: flood\r\n";
  for (int i = 0; i < kFloodHeaders; ++i) flood += "X-" + std::to_string(i) + ": y\r\n";
  flood += "\r\n";
  while (Clock::now() < deadline) {
    int fd = Connect(server_, "127.0.0.250");
    if (fd < 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      continue;
    }
    ++floods_;
    SendAll(fd, flood);
    if (ReadAnswers(fd, 1).find("HTTP/1.1 431") == 0) ++floodsRefused_;
    close(fd);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// Two hundred GETs in one write, and their answers read back.
void HostileClients::Pipeline(Clock::time_point deadline) {
  std::string requests;
  for (int i = 0; i < kPipelineDepth; ++i) requests += "GET /v1/time HTTP/1.1\r\nHost: pipeline\r\n\r\n";
  while (Clock::now() < deadline) {
    int fd = Connect(server_, "127.0.0.251");
    if (fd < 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      continue;
    }
    pipelined_ += kPipelineDepth;
    SendAll(fd, requests);
    std::string answers = ReadAnswers(fd, kPipelineDepth);
    for (size_t at = answers.find("HTTP/1.1 200"); at != std::string::npos; at = answers.find("HTTP/1.1 200", at + 1)) {
      ++pipelinedAnswered_;
    }
    close(fd);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

std::string HostileClients::Summary() const {
  char text[256];
  std::snprintf(text, sizeof text,
                "hostile: slow_connections=%d slow_reopened=%lld header_floods=%lld floods_refused_431=%lld "
                "pipelined=%lld pipelined_answered=%lld",
                slowConnections_, slowReopened_.load(), floods_.load(), floodsRefused_.load(), pipelined_.load(),
                pipelinedAnswered_.load());
  return text;
}

}  // namespace berrimax_load
