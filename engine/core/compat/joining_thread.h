#pragma once
// A thread that is joined when it goes out of scope, as std::jthread is (the browser build's C++
// library has no std::jthread). No stop token: the game's threads end on their own.

#include <thread>
#include <utility>

namespace engine::compat {

class JoiningThread {
 public:
  JoiningThread() noexcept = default;
  template <typename Function, typename... Args>
  explicit JoiningThread(Function&& f, Args&&... args)
      : thread_(std::forward<Function>(f), std::forward<Args>(args)...) {}
  JoiningThread(JoiningThread&&) noexcept = default;
  JoiningThread& operator=(JoiningThread&& other) noexcept {
    if (this != &other) {
      Join();
      thread_ = std::move(other.thread_);
    }
    return *this;
  }
  ~JoiningThread() { Join(); }

  bool joinable() const noexcept { return thread_.joinable(); }
  void join() { thread_.join(); }

 private:
  void Join() {
    if (thread_.joinable()) thread_.join();
  }
  std::thread thread_;
};

}  // namespace engine::compat
