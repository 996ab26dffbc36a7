// The access token of the store's service account: the signed assertion exchanged at the
// OAuth token endpoint (grant_type urn:ietf:params:oauth:grant-type:jwt-bearer), kept until a
// minute before its expires_in and shared by every request thread. One exchange runs at a
// time; the threads that need a token meanwhile wait for it.
#pragma once

#include <chrono>
#include <mutex>
#include <string>

#include "backend/receipts/service_account.h"
#include "backend/result.h"

namespace backend {

inline constexpr const char* kAndroidPublisherScope = "https://www.googleapis.com/auth/androidpublisher";

class PlayAccessToken {
 public:
  PlayAccessToken(ServiceAccount account, std::string tokenUrl, std::chrono::seconds timeout);

  // The cached token, or a new one. 500 when the endpoint refuses the service account
  // (401/403: a setting to mend), 503 when it fails or does not answer in time.
  Result<std::string> Get();
  // Drops the cached token, after the store refused it.
  void Forget();

 private:
  Result<std::string> Exchange();

  const ServiceAccount account_;
  const std::string tokenUrl_;
  const std::chrono::seconds timeout_;
  std::mutex mutex_;
  std::string token_;
  std::chrono::steady_clock::time_point renewAt_;
};

}  // namespace backend
