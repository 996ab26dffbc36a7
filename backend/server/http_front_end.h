// The HTTP/1.1 front end of berrimax-server: one thread reads and writes every connection
// (epoll), and a pool of workers runs the handler on each complete request. A connection holds
// no worker while its request arrives, so slow clients cost a buffer each, not a thread. Each
// request must arrive whole within a deadline; its head, header count and body are capped; one
// address may hold only so many connections; pipelined requests are answered in order. Build
// one per listening address, each with its own handler and limits.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "backend/server/front_end_options.h"
#include "backend/server/http_message.h"
#include "backend/server/request_log.h"
#include "backend/server/request_parser.h"
#include "backend/server/worker_pool.h"

namespace backend::server {

class HttpFrontEnd {
 public:
  using Handler = std::function<HttpAnswer(const HttpRequest&)>;

  // log may be null (no request lines).
  HttpFrontEnd(Handler handler, FrontEndOptions options, RequestLog* log);
  ~HttpFrontEnd();
  HttpFrontEnd(const HttpFrontEnd&) = delete;
  HttpFrontEnd& operator=(const HttpFrontEnd&) = delete;

  // Binds and listens; "" on success, else why not (an address in use is refused, never shared).
  std::string Listen(const std::string& host, int port);
  int Port() const { return port_; }
  // Serves until Stop(); then stops accepting, answers the requests already read, and returns.
  void Run();
  // From any thread.
  void Stop();

 private:
  struct Connection;
  struct Finished;
  using Clock = std::chrono::steady_clock;

  void AcceptAll();
  void Admit(int fd, const std::string& peer);
  void OnEvent(uint64_t id, uint32_t events);
  void ReadFrom(Connection& connection);
  void Advance(Connection& connection);
  void Dispatch(Connection& connection, HttpRequest request);
  void Answer(Connection& connection, const HttpAnswer& answer, bool close);
  void Refuse(Connection& connection, int status, const std::string& message);
  void WriteTo(Connection& connection);
  void AfterWrite(Connection& connection);
  void CollectFinished();
  void Sweep();
  void BeginStopping();
  void Watch(Connection& connection, uint32_t events);
  void Close(uint64_t id);
  bool Busy() const;

  Handler handler_;
  FrontEndOptions options_;
  RequestLog* log_;
  int listenFd_ = -1;
  int epollFd_ = -1;
  int wakeFd_ = -1;  // eventfd: a worker finished, or Stop() was called
  int port_ = 0;
  bool listening_ = false;
  Clock::time_point acceptPausedUntil_{};
  std::atomic<bool> stopRequested_{false};
  bool stopping_ = false;
  int inFlight_ = 0;  // requests handed to the workers and not yet collected
  int closedSinceTrim_ = 0;
  uint64_t nextId_ = 2;  // 0 is the listening socket, 1 the wake-up
  std::unordered_map<uint64_t, std::unique_ptr<Connection>> connections_;
  std::unordered_map<std::string, int> perPeer_;

  std::mutex finishedMutex_;
  std::vector<Finished> finished_;
  // Last, so that it is destroyed first: its threads may still hand answers back.
  std::unique_ptr<WorkerPool> workers_;
};

}  // namespace backend::server
