/*
 * Makes OpenSSL key pairs, publishes their public halves as JSON, signs compact tokens with the
 * private halves, and serves a key set over HTTP from a background thread. Jwk entries are
 * gathered by KeySetOf, and KeyServer keeps that set as ready-made text. The request handler
 * shares the text and the hold flag with the test's thread, so both are read and changed under one
 * mutex.
 */
#include "backend/signing_keys.h"

#include <gtest/gtest.h>
#include <openssl/core_names.h>
#include <openssl/ecdsa.h>
#include <openssl/rsa.h>

#include "backend/crypto.h"

namespace backend_test {

namespace {

// OpenSSL allocates the number because the pointer starts null, and it is freed here. Width 0 uses
// the fewest bytes that hold the value, so the exponent 65537 takes three bytes and encodes as
// "AQAB"; a given width pads with leading zeros.
std::string NumberParameter(EVP_PKEY* key, const char* name, int width = 0) {
  BIGNUM* number = nullptr;
  EXPECT_EQ(EVP_PKEY_get_bn_param(key, name, &number), 1) << name;
  std::string bytes(static_cast<size_t>(width ? width : BN_num_bytes(number)), '\0');
  BN_bn2binpad(number, reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
  BN_free(number);
  return backend::Base64UrlEncode(bytes);
}

// OpenSSL signs ECDSA in DER; a token carries r || s.
std::string DerToRaw(const std::string& der) {
  // The decoder moves the pointer it is given, so it gets this local one.
  const auto* bytes = reinterpret_cast<const unsigned char*>(der.data());
  ECDSA_SIG* parts = d2i_ECDSA_SIG(nullptr, &bytes, static_cast<long>(der.size()));
  std::string raw(64, '\0');
  // DER drops leading zeros, so each half is padded back to 32 bytes: a 31-byte r gets one zero in
  // front and s still starts at offset 32.
  BN_bn2binpad(ECDSA_SIG_get0_r(parts), reinterpret_cast<unsigned char*>(raw.data()), 32);
  BN_bn2binpad(ECDSA_SIG_get0_s(parts), reinterpret_cast<unsigned char*>(raw.data()) + 32, 32);
  ECDSA_SIG_free(parts);
  return raw;
}

}  // namespace

SigningKey SigningKey::Rsa(const std::string& id) {
  SigningKey key;
  key.id_ = id;
  key.algorithm_ = "RS256";
  // The deleter travels with the shared pointer, so copies of a SigningKey share one key that is
  // freed once.
  key.key_.reset(EVP_RSA_gen(2048), EVP_PKEY_free);
  return key;
}

SigningKey SigningKey::P256(const std::string& id) {
  SigningKey key;
  key.id_ = id;
  key.algorithm_ = "ES256";
  key.key_.reset(EVP_EC_gen("P-256"), EVP_PKEY_free);
  return key;
}

nlohmann::json SigningKey::Jwk() const {
  if (algorithm_ == "RS256") {
    return {{"kty", "RSA"},
            {"kid", id_},
            {"alg", "RS256"},
            {"use", "sig"},
            {"n", NumberParameter(key_.get(), OSSL_PKEY_PARAM_RSA_N)},
            {"e", NumberParameter(key_.get(), OSSL_PKEY_PARAM_RSA_E)}};
  }
  return {{"kty", "EC"},
          {"kid", id_},
          {"crv", "P-256"},
          {"x", NumberParameter(key_.get(), OSSL_PKEY_PARAM_EC_PUB_X, 32)},
          {"y", NumberParameter(key_.get(), OSSL_PKEY_PARAM_EC_PUB_Y, 32)}};
}

std::string SigningKey::Sign(nlohmann::json header, const nlohmann::json& payload) const {
  if (!header.contains("kid")) header["kid"] = id_;
  // Naming another algorithm changes only the header; the signature is still made with this
  // object's own key.
  if (!header.contains("alg")) header["alg"] = algorithm_;
  std::string signedPart = backend::Base64UrlEncode(header.dump()) + "." + backend::Base64UrlEncode(payload.dump());
  EVP_MD_CTX* context = EVP_MD_CTX_new();
  size_t length = 0;
  EXPECT_EQ(EVP_DigestSignInit(context, nullptr, EVP_sha256(), nullptr, key_.get()), 1);
  // With no output buffer this call only reports the largest possible length. The second call
  // writes the signature and sets its true length, which for DER can be shorter, hence the later
  // resize.
  EXPECT_EQ(EVP_DigestSign(context, nullptr, &length, reinterpret_cast<const unsigned char*>(signedPart.data()),
                           signedPart.size()),
            1);
  std::string signature(length, '\0');
  EXPECT_EQ(EVP_DigestSign(context, reinterpret_cast<unsigned char*>(signature.data()), &length,
                           reinterpret_cast<const unsigned char*>(signedPart.data()), signedPart.size()),
            1);
  EVP_MD_CTX_free(context);
  signature.resize(length);
  if (algorithm_ == "ES256") signature = DerToRaw(signature);
  return signedPart + "." + backend::Base64UrlEncode(signature);
}

nlohmann::json KeySetOf(const std::vector<const SigningKey*>& keys) {
  nlohmann::json set = {{"keys", nlohmann::json::array()}};
  for (const SigningKey* key : keys) set["keys"].push_back(key->Jwk());
  return set;
}

KeyServer::KeyServer(nlohmann::json keySet, int maxAgeSeconds) : maxAge_(maxAgeSeconds), body_(keySet.dump()) {
  http_.Get("/certs", [this](const httplib::Request&, httplib::Response& response) {
    // Counted before the wait, so a fetch being held already shows in Fetches().
    ++fetches_;
    std::unique_lock lock(mutex_);
    // Waiting gives up the mutex, so Serve can swap the body meanwhile, and the held fetch then
    // answers with the new one.
    released_.wait(lock, [this] { return !held_; });
    response.set_header("Cache-Control", "public, max-age=" + std::to_string(maxAge_) + ", must-revalidate");
    response.set_content(body_, "application/json");
  });
  port_ = http_.bind_to_any_port("127.0.0.1");  // listening from here: calls queue until the loop runs
  thread_ = std::thread([this] { http_.listen_after_bind(); });
}

KeyServer::~KeyServer() {
  // A handler still waiting would keep the server loop from ending and the join below would block,
  // so it is released first.
  Hold(false);
  http_.stop();
  thread_.join();
}

void KeyServer::Hold(bool held) {
  {
    std::lock_guard lock(mutex_);
    held_ = held;
  }
  released_.notify_all();
}

void KeyServer::Serve(nlohmann::json keySet) {
  std::lock_guard lock(mutex_);
  body_ = keySet.dump();
}

}  // namespace backend_test
