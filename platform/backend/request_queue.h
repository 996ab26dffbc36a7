#pragma once
// The client's request queue: requests run one after another on the queue's own worker
// thread, and their answers wait until Poll, called once a frame on the main thread, hands
// them to their callbacks in the order the requests were queued.
//
//   Start    begins running requests (queued ones wait until then); again after Stop restarts
//   Pause    holds the requests not yet begun (the application is in the background); the
//            one running finishes and its answer waits for Poll
//   Resume   goes on after Pause
//   Stop     the application quits: waits for the request running, drops the rest
//
// A request whose call throws answers as a client-request failure; the exception, and one
// thrown by a callback inside Poll, goes to the exception handler (the scene's queue runner
// writes it to the log) and the queue goes on.
//
// While the queue runs, each request begun or waiting is counted as work in flight with the
// engine's dispatcher until its answer is ready, so a headless frame waits for it; held
// requests (paused or not started) are not counted.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "platform/backend/answer.h"

namespace engine {
class Dispatcher;
}

namespace platform::backend {

class Client;
using Callback = std::function<void(Answer)>;

class RequestQueue {
 public:
  using Call = std::function<Answer(Client&)>;
  using ExceptionHandler = std::function<void(const std::string& what)>;

  RequestQueue(Client& client, engine::Dispatcher* dispatcher);
  RequestQueue(const RequestQueue&) = delete;
  RequestQueue& operator=(const RequestQueue&) = delete;
  ~RequestQueue();  // stops

  // Any thread. `onMainThread` is called by Poll.
  void Enqueue(Call call, Callback onMainThread);

  void Start();
  void Pause();
  void Resume();
  void Stop();
  bool IsRunning() const;  // started and not stopped (paused or not)
  bool IsPaused() const;

  // Main thread: delivers every answer ready so far, in order.
  void Poll();
  void SetExceptionHandler(ExceptionHandler handler);

  std::size_t WaitingCount() const;  // queued, not yet answered
  std::size_t ReadyCount() const;    // answered, waiting for Poll
  // Blocks until no request is waiting to run (or the queue is held). For tests.
  void WaitUntilAnswered();

 private:
  struct Request {
    Call call;
    Callback done;
    bool counted = false;  // begun as work in flight with the dispatcher
  };
  struct Ready {
    Answer answer;
    Callback done;
    std::string exception;  // what the call threw, "" when it did not
  };

  void WorkerLoop();
  bool Flowing() const;           // running and not paused; mutex held
  void CountWaiting(bool count);  // begins or ends the work of every waiting request; mutex held
  Answer RunCall(const Call& call, std::string& exception);
  void Report(const std::string& what);

  Client& client_;
  engine::Dispatcher* dispatcher_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;      // the worker: a request or a change of state
  std::condition_variable answered_;  // WaitUntilAnswered
  std::deque<Request> waiting_;
  std::deque<Ready> ready_;
  bool running_ = false;
  bool paused_ = false;
  bool busy_ = false;  // the worker is running a request
  std::thread worker_;
  ExceptionHandler onException_;
};

}  // namespace platform::backend
