// Key pairs that sign Google-style ID tokens for the sign-in tests, the key set that publishes
// their public halves, and a loopback key server that serves (and rotates) that set.
#pragma once

#include <httplib.h>
#include <openssl/evp.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

namespace backend_test {

// A fresh RSA-2048 (RS256) or P-256 (ES256) key pair with its key id.
class SigningKey {
 public:
  static SigningKey Rsa(const std::string& id);
  static SigningKey P256(const std::string& id);

  const std::string& Id() const { return id_; }
  const std::string& Algorithm() const { return algorithm_; }
  // The public half as one entry of a JWKS "keys" list.
  nlohmann::json Jwk() const;
  // The compact token of header and payload, signed; "kid" and "alg" are added to the header
  // unless it names them.
  std::string Sign(nlohmann::json header, const nlohmann::json& payload) const;

 private:
  std::string id_;
  std::string algorithm_;
  std::shared_ptr<EVP_PKEY> key_;
};

nlohmann::json KeySetOf(const std::vector<const SigningKey*>& keys);

// A key server on a free loopback port that serves whatever key set it holds at /certs, with
// the Cache-Control lifetime it is given.
class KeyServer {
 public:
  explicit KeyServer(nlohmann::json keySet, int maxAgeSeconds = 300);
  ~KeyServer();
  void Serve(nlohmann::json keySet);
  // While held, a fetch that arrives waits (a slow key server) until released.
  void Hold(bool held);
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/certs"; }
  int Fetches() const { return fetches_; }

 private:
  httplib::Server http_;
  std::thread thread_;
  int port_ = 0;
  int maxAge_;
  std::atomic<int> fetches_{0};
  std::mutex mutex_;
  std::condition_variable released_;
  bool held_ = false;
  std::string body_;
};

}  // namespace backend_test
