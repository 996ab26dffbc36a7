#pragma once
// Whether a screen asked for the Google sign-in whose login event is arriving. The login and
// settings panels both listen to the event; only the one that started the sign-in acts on it,
// so one event is never handled twice. Set on the main thread, taken on the sign-in's thread.
// A copy (a panel's clone) starts with the same value and lives on its own.

#include <atomic>

class SignInRequestFlag {
 public:
  SignInRequestFlag() = default;
  SignInRequestFlag(const SignInRequestFlag& other) : asked_(other.asked_.load()) {}
  SignInRequestFlag& operator=(const SignInRequestFlag& other) {
    asked_ = other.asked_.load();
    return *this;
  }

  void Ask() { asked_ = true; }
  void Forget() { asked_ = false; }
  // True once for each Ask: the event is this screen's.
  bool Take() { return asked_.exchange(false); }

 private:
  std::atomic<bool> asked_ = false;
};
