#pragma once
// A scriptable Google sign-in for tests. StartSignIn records the client id and succeeds
// unless `startError` is set; the test then raises the login event with Deliver, which runs
// every subscriber on a thread of its own, as the real plug-in does, and joins it before
// returning.

#include <string>
#include <vector>

#include "platform/signin/google_sign_in.h"

namespace platform::signin {

class FakeGoogleSignIn : public GoogleSignIn {
 public:
  bool StartSignIn(const std::string& webClientId, std::string* error) override;

  // Raises the login event and waits until every subscriber has handled it.
  void Deliver(bool isSuccess, const std::string& errorMessage, const std::string& token);

  std::string startError;                // non-empty: StartSignIn fails with this text
  std::vector<std::string> startedWith;  // the client id of each started sign-in
};

}  // namespace platform::signin
