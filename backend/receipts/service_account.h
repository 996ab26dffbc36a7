// The store's service account: its key file (JSON with client_email, private_key as PEM,
// private_key_id and token_uri) and the signed assertion (a JWT, RS256) that the OAuth token
// endpoint exchanges for an access token.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "backend/result.h"

namespace backend {

class ServiceAccount {
 public:
  // The account of the key file at path, or 500 naming what is wrong with it.
  static Result<ServiceAccount> Load(const std::string& path);

  const std::string& Email() const { return email_; }
  const std::string& TokenUri() const { return tokenUri_; }
  // The assertion for scope, addressed to audience (the token endpoint), valid one hour from
  // issuedAt; empty when signing fails.
  std::string SignedAssertion(const std::string& scope, const std::string& audience,
                              std::chrono::system_clock::time_point issuedAt) const;

 private:
  struct Key;
  std::string email_;
  std::string keyId_;
  std::string tokenUri_;
  std::shared_ptr<const Key> key_;
};

}  // namespace backend
