/*
 * Send logs a copy of each request and then lets the handler set through Answer make the reply.
 * One mutex guards the log and the handler, so a test can change answers or read Requests while
 * another thread sends.
 */
#pragma once
// A transport for tests of the client: records every request and answers with what the test's
// handler returns (by default 200 and "{}").

#include <functional>
#include <mutex>
#include <vector>

#include "platform/backend/transport.h"

class ScriptedTransport : public platform::backend::Transport {
 public:
  using Handler = std::function<platform::backend::TransportReply(const backend::Request&)>;

  std::string Open() override { return openFailure; }
  platform::backend::TransportReply Send(const backend::Request& request) override {
    // Copied under the lock but called outside it, so a handler may itself call Answer or Requests
    // without a deadlock.
    Handler handler;
    {
      std::lock_guard lock(mutex_);
      requests_.push_back(request);
      handler = handler_;
    }
    return handler ? handler(request) : platform::backend::TransportReply{200, "{}", ""};
  }
  std::string Describe() const override { return "scripted transport"; }

  void Answer(Handler handler) {
    std::lock_guard lock(mutex_);
    handler_ = std::move(handler);
  }
  std::vector<backend::Request> Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
  }

  // Not guarded by the mutex: set it before another thread can call Open.
  std::string openFailure;

 private:
  mutable std::mutex mutex_;
  Handler handler_;
  std::vector<backend::Request> requests_;
};
