#pragma once
// Google sign-in ID tokens for tests, signed with the development key the desktop sign-in
// uses (resources/dev-keys), so the service takes them as the sign-in stand-in's own.

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

inline std::string Base64Url(const std::string& bytes) {
  std::vector<unsigned char> out(4 * ((bytes.size() + 2) / 3) + 1);
  const int n =
      EVP_EncodeBlock(out.data(), reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
  std::string text(reinterpret_cast<char*>(out.data()), static_cast<std::size_t>(n));
  for (auto& c : text) c = c == '+' ? '-' : c == '/' ? '_' : c;
  while (!text.empty() && text.back() == '=') text.pop_back();
  return text;
}

// A token for `email` with the audience `audience`, valid for an hour from now ("" when the
// key cannot be read).
inline std::string DevIdToken(const std::string& email, const std::string& audience) {
  std::FILE* file = std::fopen(BERRIMAX_TEST_DIR "/../resources/dev-keys/signin-dev-private.pem", "r");
  if (!file) return "";
  EVP_PKEY* key = PEM_read_PrivateKey(file, nullptr, nullptr, nullptr);
  std::fclose(file);
  if (!key) return "";
  const long long now =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  const nlohmann::json header = {{"alg", "EdDSA"}, {"typ", "JWT"}, {"kid", "berrimax-dev-signin-1"}};
  const nlohmann::json payload = {{"iss", "https://accounts.berrimax.local"},
                                  {"aud", audience},
                                  {"sub", email},
                                  {"email", email},
                                  {"email_verified", true},
                                  {"iat", now},
                                  {"exp", now + 3600}};
  const std::string signingInput = Base64Url(header.dump()) + "." + Base64Url(payload.dump());
  EVP_MD_CTX* context = EVP_MD_CTX_new();
  std::size_t size = 64;
  std::string signature(size, '\0');
  const bool signedOk =
      EVP_DigestSignInit(context, nullptr, nullptr, nullptr, key) == 1 &&
      EVP_DigestSign(context, reinterpret_cast<unsigned char*>(signature.data()), &size,
                     reinterpret_cast<const unsigned char*>(signingInput.data()), signingInput.size()) == 1;
  EVP_MD_CTX_free(context);
  EVP_PKEY_free(key);
  if (!signedOk) return "";
  signature.resize(size);
  return signingInput + "." + Base64Url(signature);
}
