/*
 * Work passes through two lists under one mutex. Enqueue adds to waiting_; the worker takes the
 * front request, runs its call with the mutex released and appends the answer to ready_; Poll
 * empties ready_ and runs the callbacks on its caller's thread. running_ and paused_ gate the
 * worker, and CountWaiting keeps the dispatcher's count of work in step with them.
 */
#include "platform/backend/request_queue.h"

#include <exception>

#include "engine/core/dispatcher.h"

namespace platform::backend {

RequestQueue::RequestQueue(Client& client, engine::Dispatcher* dispatcher) : client_(client), dispatcher_(dispatcher) {}

RequestQueue::~RequestQueue() { Stop(); }

bool RequestQueue::Flowing() const { return running_ && !paused_; }

// Skips requests already in the wanted state, so repeated calls keep BeginWork and EndWork paired:
// with three waiting and two counted, CountWaiting(true) begins one more.
void RequestQueue::CountWaiting(bool count) {
  if (!dispatcher_) return;
  for (auto& request : waiting_) {
    if (request.counted == count) continue;
    request.counted = count;
    count ? dispatcher_->BeginWork() : dispatcher_->EndWork();
  }
}

void RequestQueue::Enqueue(Call call, Callback onMainThread) {
  std::lock_guard lock(mutex_);
  waiting_.push_back({std::move(call), std::move(onMainThread)});
  if (Flowing()) CountWaiting(true);
  wake_.notify_all();
}

void RequestQueue::Start() {
  std::lock_guard lock(mutex_);
  if (running_) return;
  if (worker_.joinable()) worker_.join();  // a worker from before a Stop, already ended
  running_ = true;
  paused_ = false;
  CountWaiting(true);
  worker_ = std::thread([this] { WorkerLoop(); });
}

void RequestQueue::Pause() {
  std::lock_guard lock(mutex_);
  paused_ = true;
  // A request the worker has already taken has left waiting_, so it stays counted until its answer
  // is in.
  CountWaiting(false);
}

void RequestQueue::Resume() {
  std::lock_guard lock(mutex_);
  paused_ = false;
  if (Flowing()) CountWaiting(true);
  wake_.notify_all();
}

void RequestQueue::Stop() {
  std::thread worker;
  {
    std::lock_guard lock(mutex_);
    running_ = false;
    paused_ = false;
    // Must come before the clear: a counted request dropped without EndWork would stay in flight
    // with the dispatcher for good.
    CountWaiting(false);
    waiting_.clear();
    ready_.clear();
    // Taken out so the join happens without the mutex, which the worker needs to finish its
    // request.
    worker.swap(worker_);
    wake_.notify_all();
    answered_.notify_all();
  }
  if (worker.joinable()) worker.join();  // lets the request running finish
  std::lock_guard lock(mutex_);
  ready_.clear();  // its answer too: nobody polls after a stop
}

bool RequestQueue::IsRunning() const {
  std::lock_guard lock(mutex_);
  return running_;
}

bool RequestQueue::IsPaused() const {
  std::lock_guard lock(mutex_);
  return paused_;
}

Answer RequestQueue::RunCall(const Call& call, std::string& exception) {
  try {
    return call(client_);
  } catch (const std::exception& e) {
    exception = e.what();
  } catch (...) {
    exception = "an exception that is not a std::exception";
  }
  return Answer::ClientRequestFailed();
}

void RequestQueue::WorkerLoop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return !running_ || (!paused_ && !waiting_.empty()); });
    if (!running_) return;
    Request request = std::move(waiting_.front());
    waiting_.pop_front();
    busy_ = true;
    lock.unlock();
    std::string exception;
    Answer answer = RunCall(request.call, exception);
    lock.lock();
    busy_ = false;
    // The answer is stored before EndWork, so the work is not over while its answer is still
    // missing from ready_. After a Stop the answer is dropped, but the count still ends.
    if (running_) ready_.push_back({std::move(answer), std::move(request.done), std::move(exception)});
    if (request.counted && dispatcher_) dispatcher_->EndWork();
    answered_.notify_all();
  }
}

void RequestQueue::Poll() {
  std::deque<Ready> batch;
  {
    std::lock_guard lock(mutex_);
    // Callbacks run without the mutex, so they may call Enqueue; answers that arrive meanwhile
    // wait for the next Poll.
    batch.swap(ready_);
  }
  for (auto& ready : batch) {
    if (!ready.exception.empty()) Report(ready.exception);
    if (!ready.done) continue;
    try {
      ready.done(std::move(ready.answer));
    } catch (const std::exception& e) {
      Report(e.what());
    } catch (...) {
      Report("an exception that is not a std::exception");
    }
  }
}

void RequestQueue::Report(const std::string& what) {
  ExceptionHandler handler;
  {
    std::lock_guard lock(mutex_);
    handler = onException_;
  }
  if (handler) handler(what);
}

void RequestQueue::SetExceptionHandler(ExceptionHandler handler) {
  std::lock_guard lock(mutex_);
  onException_ = std::move(handler);
}

std::size_t RequestQueue::WaitingCount() const {
  std::lock_guard lock(mutex_);
  // The running request is no longer in waiting_: two waiting and one running give 3.
  return waiting_.size() + (busy_ ? 1 : 0);
}

std::size_t RequestQueue::ReadyCount() const {
  std::lock_guard lock(mutex_);
  return ready_.size();
}

void RequestQueue::WaitUntilAnswered() {
  std::unique_lock lock(mutex_);
  answered_.wait(lock, [this] { return !busy_ && (waiting_.empty() || !running_ || paused_); });
}

}  // namespace platform::backend
