/*
 * Loads an account and its RSA private key from a JSON key file and signs JWT assertions with it.
 * Load returns either an account with a usable key or an error, which is why SignedAssertion uses
 * key_ without a null test. Copies of an account share one key, freed with the last of them.
 */
#include "backend/receipts/service_account.h"

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <nlohmann/json.hpp>
#include <vector>

#include "backend/crypto.h"

namespace backend {

// Sole owner of the OpenSSL key; copying a Key would free pkey twice, so it is shared by pointer.
// EVP_PKEY_free accepts null, which covers a Load that fails on private_key.
struct ServiceAccount::Key {
  EVP_PKEY* pkey = nullptr;
  ~Key() { EVP_PKEY_free(pkey); }
};

namespace {

std::string Text(const nlohmann::json& json, const char* key) {
  const auto it = json.find(key);
  return it != json.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The caller owns the returned key. Null means unreadable PEM or a key of another type, since
// RS256 can only be signed with RSA.
EVP_PKEY* ReadRsaPrivateKey(const std::string& pem) {
  // The BIO reads pem's memory in place, so pem must outlive it.
  BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
  EVP_PKEY* pkey = bio ? PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr) : nullptr;
  BIO_free(bio);
  if (pkey && EVP_PKEY_id(pkey) != EVP_PKEY_RSA) {
    EVP_PKEY_free(pkey);
    return nullptr;
  }
  return pkey;
}

}  // namespace

Result<ServiceAccount> ServiceAccount::Load(const std::string& path) {
  auto text = ReadTextFile(path);
  if (!text) return InternalError("The store's service account key " + path + " cannot be read.");
  const auto json = nlohmann::json::parse(*text, nullptr, false);
  if (!json.is_object()) return InternalError("The store's service account key " + path + " is not JSON.");
  ServiceAccount account;
  account.email_ = Text(json, "client_email");
  account.keyId_ = Text(json, "private_key_id");
  account.tokenUri_ = Text(json, "token_uri");
  // The email is required as the issuer of each assertion. A missing private_key_id is accepted:
  // the JWT header then carries no kid.
  if (account.email_.empty()) return InternalError("The store's service account key " + path + " has no client_email.");
  auto key = std::make_shared<Key>();
  key->pkey = ReadRsaPrivateKey(Text(json, "private_key"));
  if (!key->pkey) return InternalError("The store's service account key " + path + " has no RSA private_key.");
  account.key_ = std::move(key);
  return account;
}

std::string ServiceAccount::SignedAssertion(const std::string& scope, const std::string& audience,
                                            std::chrono::system_clock::time_point issuedAt) const {
  nlohmann::json header = {{"alg", "RS256"}, {"typ", "JWT"}};
  if (!keyId_.empty()) header["kid"] = keyId_;
  const long long iat = std::chrono::duration_cast<std::chrono::seconds>(issuedAt.time_since_epoch()).count();
  const nlohmann::json claims = {
      {"iss", email_}, {"scope", scope}, {"aud", audience}, {"iat", iat}, {"exp", iat + 3600}};
  // The signature covers exactly these characters, so this same string is returned below rather
  // than built again.
  const std::string signingInput = Base64UrlEncode(header.dump()) + "." + Base64UrlEncode(claims.dump());

  EVP_MD_CTX* context = EVP_MD_CTX_new();
  std::size_t length = 0;
  const auto* bytes = reinterpret_cast<const unsigned char*>(signingInput.data());
  std::vector<unsigned char> signature;
  // With no buffer, the first EVP_DigestSign only reports the largest signature size (256 bytes
  // for a 2048-bit key). The second call signs and sets length to the size really used.
  bool signedOk = context && EVP_DigestSignInit(context, nullptr, EVP_sha256(), nullptr, key_->pkey) == 1 &&
                  EVP_DigestSign(context, nullptr, &length, bytes, signingInput.size()) == 1;
  if (signedOk) {
    signature.resize(length);
    signedOk = EVP_DigestSign(context, signature.data(), &length, bytes, signingInput.size()) == 1;
  }
  // Freed ahead of the early return, so success and failure both release it; null is accepted.
  EVP_MD_CTX_free(context);
  if (!signedOk) return "";
  return signingInput + "." +
         Base64UrlEncode(std::string_view(reinterpret_cast<const char*>(signature.data()), length));
}

}  // namespace backend
