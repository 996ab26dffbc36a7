#pragma once
// The platform's Google sign-in. The game asks for a sign-in with its web client id; the
// answer comes later through the login event (isSuccess, errorMessage, token), raised on a
// thread of the sign-in's own, never on the main thread. The token is a signed ID token that
// the game back-end checks; it is empty when isSuccess is false.
//
// Any number of subscribers; each keeps the id Subscribe gave and removes itself with it.
// Unsubscribe waits for a delivery to that subscriber which is under way, so a panel that has
// unsubscribed is never called again.
//
// Work in flight: from the moment an event is raised until every subscriber has returned, the
// engine's dispatcher counts it, so a headless frame waits for the event's handling.
//
// Implementations: DesktopGoogleSignIn (an account chooser in the game window) and
// FakeGoogleSignIn (tests).

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {
class Engine;
}

namespace platform::signin {

using LoginListener = std::function<void(bool isSuccess, const std::string& errorMessage, const std::string& token)>;

class GoogleSignIn {
 public:
  using SubscriptionId = std::uint64_t;

  GoogleSignIn() = default;
  GoogleSignIn(const GoogleSignIn&) = delete;
  GoogleSignIn& operator=(const GoogleSignIn&) = delete;
  // Waits for the event threads still running.
  virtual ~GoogleSignIn();

  // Starts a sign-in for the game's web client id (main thread). False, with `error` set to
  // the text to show, when it cannot start; then no event follows.
  virtual bool StartSignIn(const std::string& webClientId, std::string* error) = 0;

  SubscriptionId Subscribe(LoginListener listener);  // any thread
  void Unsubscribe(SubscriptionId id);               // unknown ids are ignored
  std::size_t SubscriberCount() const;

  // Waits until every event raised so far has been delivered (tests, quitting).
  void WaitForEvents();

 protected:
  // Delivers the event to every subscriber on a new thread. `engine` counts it as work in
  // flight; null when there is no running engine.
  void RaiseLoginEvent(engine::Engine* engine, bool isSuccess, std::string errorMessage, std::string token);

 private:
  struct Subscriber {
    SubscriptionId id;
    std::shared_ptr<LoginListener> listener;
  };
  void Deliver(bool isSuccess, const std::string& errorMessage, const std::string& token);

  mutable std::mutex mutex_;  // guards subscribers_ and lastId_
  std::vector<Subscriber> subscribers_;
  SubscriptionId lastId_ = 0;
  // Held while one listener runs; Unsubscribe takes it to wait for a delivery under way.
  std::recursive_mutex deliveryMutex_;
  std::mutex threadsMutex_;
  std::vector<std::thread> threads_;
};

}  // namespace platform::signin
