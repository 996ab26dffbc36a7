/*
 * Builds a signed ID token from a PEM private key and a set of claims. MakeIdTokenFromFile reads
 * the key's text and passes it to MakeIdToken, which parses the key, encodes header and payload,
 * signs the joined text and appends the signature. Failures return nullopt with the reason written
 * through `error`, which must not be null. OpenSSL objects sit in unique_ptrs, so early returns
 * free them too.
 */
#include "platform/signin/id_token.h"

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

namespace platform::signin {

namespace {

struct KeyFree {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct BioFree {
  void operator()(BIO* bio) const { BIO_free(bio); }
};
struct MdCtxFree {
  void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};

std::unique_ptr<EVP_PKEY, KeyFree> ReadPrivateKey(const std::string& pem) {
  // The BIO reads from `pem` in place without copying it, so the string has to outlive the BIO.
  std::unique_ptr<BIO, BioFree> bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
  if (!bio) return nullptr;
  return std::unique_ptr<EVP_PKEY, KeyFree>(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr));
}

std::optional<std::string> SignEd25519(EVP_PKEY* key, const std::string& message) {
  std::unique_ptr<EVP_MD_CTX, MdCtxFree> ctx(EVP_MD_CTX_new());
  // Ed25519 does its own hashing, so the digest argument has to be null; OpenSSL rejects a
  // separate digest for this key type.
  if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key) != 1) return std::nullopt;
  std::size_t length = 0;
  const auto* data = reinterpret_cast<const unsigned char*>(message.data());
  // With a null buffer the call only reports the signature's size, which is 64 bytes for Ed25519;
  // the second call does the signing.
  if (EVP_DigestSign(ctx.get(), nullptr, &length, data, message.size()) != 1) return std::nullopt;
  std::string signature(length, '\0');
  if (EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(signature.data()), &length, data, message.size()) != 1)
    return std::nullopt;
  signature.resize(length);
  return signature;
}

}  // namespace

std::string Base64UrlEncode(const std::string& bytes) {
  // EVP_EncodeBlock writes 4 characters for each started group of 3 bytes, plus a closing NUL. A
  // 64-byte signature needs 4 * 22 + 1 = 89 bytes; the 88 characters lose two "=" below, which
  // leaves 86.
  std::vector<unsigned char> out(4 * ((bytes.size() + 2) / 3) + 1);
  const int written =
      EVP_EncodeBlock(out.data(), reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
  std::string text(reinterpret_cast<const char*>(out.data()), static_cast<std::size_t>(written));
  for (char& c : text) {
    if (c == '+') c = '-';
    if (c == '/') c = '_';
  }
  while (!text.empty() && text.back() == '=') text.pop_back();
  return text;
}

std::optional<std::string> MakeIdToken(const std::string& privateKeyPem, const IdTokenClaims& claims,
                                       std::string* error) {
  auto key = ReadPrivateKey(privateKeyPem);
  // ReadPrivateKey accepts other key types as well, but the header names EdDSA, so anything except
  // Ed25519 stops here.
  if (!key || EVP_PKEY_get_id(key.get()) != EVP_PKEY_ED25519) {
    *error = "the sign-in key is not an Ed25519 private key";
    return std::nullopt;
  }
  const nlohmann::json header = {{"alg", "EdDSA"}, {"typ", "JWT"}, {"kid", kKeyId}};
  const nlohmann::json payload = {{"iss", kIssuer},
                                  {"aud", claims.audience},
                                  {"sub", claims.email},
                                  {"email", claims.email},
                                  {"iat", claims.issuedAt},
                                  {"exp", claims.issuedAt + kTokenLifetimeSeconds}};
  // The signature covers the encoded text, not the JSON, so these exact characters must be the
  // ones returned.
  const std::string signingInput = Base64UrlEncode(header.dump()) + "." + Base64UrlEncode(payload.dump());
  const auto signature = SignEd25519(key.get(), signingInput);
  if (!signature) {
    *error = "the sign-in key could not sign";
    return std::nullopt;
  }
  return signingInput + "." + Base64UrlEncode(*signature);
}

std::optional<std::string> MakeIdTokenFromFile(const std::filesystem::path& privateKeyFile,
                                               const IdTokenClaims& claims, std::string* error) {
  std::ifstream in(privateKeyFile, std::ios::binary);
  if (!in) {
    *error = "the sign-in key " + privateKeyFile.string() + " cannot be read";
    return std::nullopt;
  }
  std::ostringstream pem;
  // An empty file gives an empty string, which MakeIdToken then reports as an unusable key.
  pem << in.rdbuf();
  return MakeIdToken(pem.str(), claims, error);
}

}  // namespace platform::signin
