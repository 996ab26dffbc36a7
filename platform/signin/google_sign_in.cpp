/*
 * Keeps the login listeners and calls them on a new thread for each event. One lock guards the
 * subscriber list, one is held while a listener runs, and one guards the thread list. Where the
 * first two are needed together, the delivery lock is taken first; keep that order.
 */
#include "platform/signin/google_sign_in.h"

#include "engine/engine.h"

namespace platform::signin {

GoogleSignIn::~GoogleSignIn() { WaitForEvents(); }

GoogleSignIn::SubscriptionId GoogleSignIn::Subscribe(LoginListener listener) {
  std::lock_guard lock(mutex_);
  const SubscriptionId id = ++lastId_;
  // The listener is shared so that Deliver can hold on to it and call it after releasing the list
  // lock.
  subscribers_.push_back({id, std::make_shared<LoginListener>(std::move(listener))});
  return id;
}

void GoogleSignIn::Unsubscribe(SubscriptionId id) {
  // A delivery under way finishes first; the event thread takes this lock for each listener.
  std::lock_guard delivery(deliveryMutex_);
  std::lock_guard lock(mutex_);
  std::erase_if(subscribers_, [id](const Subscriber& s) { return s.id == id; });
}

std::size_t GoogleSignIn::SubscriberCount() const {
  std::lock_guard lock(mutex_);
  return subscribers_.size();
}

void GoogleSignIn::WaitForEvents() {
  std::vector<std::thread> running;
  {
    std::lock_guard lock(threadsMutex_);
    // The threads are taken out under the lock but joined without it, so a listener that raises
    // another event is not blocked. Events raised after the swap are not waited for. Call this
    // from outside the event threads, as a thread cannot join itself.
    running.swap(threads_);
  }
  for (std::thread& thread : running)
    if (thread.joinable()) thread.join();
}

void GoogleSignIn::RaiseLoginEvent(engine::Engine* engine, bool isSuccess, std::string errorMessage,
                                   std::string token) {
  engine::Dispatcher* dispatcher = engine ? &engine->dispatcher() : nullptr;
  // Counted before the thread starts, so the dispatcher knows of the work by the time this
  // returns; the thread ends it after the last listener.
  if (dispatcher) dispatcher->BeginWork();
  std::lock_guard lock(threadsMutex_);
  threads_.emplace_back([this, dispatcher, isSuccess, errorMessage = std::move(errorMessage),
                         token = std::move(token)] {
    Deliver(isSuccess, errorMessage, token);
    if (dispatcher) dispatcher->EndWork();
  });
}

// Each listener is looked up again just before it runs, so one that unsubscribed while an
// earlier listener ran is skipped.
void GoogleSignIn::Deliver(bool isSuccess, const std::string& errorMessage, const std::string& token) {
  // Only ids are copied, so a listener added during this delivery does not get the current event.
  std::vector<SubscriptionId> ids;
  {
    std::lock_guard lock(mutex_);
    for (const Subscriber& s : subscribers_) ids.push_back(s.id);
  }
  for (SubscriptionId id : ids) {
    // Taken anew for each listener, so Unsubscribe waits for one call at most and not for the
    // whole round.
    std::lock_guard delivery(deliveryMutex_);
    std::shared_ptr<LoginListener> listener;
    {
      std::lock_guard lock(mutex_);
      for (const Subscriber& s : subscribers_)
        if (s.id == id) listener = s.listener;
    }
    if (listener) (*listener)(isSuccess, errorMessage, token);
  }
}

}  // namespace platform::signin
