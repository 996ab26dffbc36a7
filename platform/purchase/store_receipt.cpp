#include "platform/purchase/store_receipt.h"

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <vector>

namespace platform {

namespace {

std::string Base64(const unsigned char* data, std::size_t size) {
  std::string out(4 * ((size + 2) / 3), '\0');
  const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data, static_cast<int>(size));
  out.resize(static_cast<std::size_t>(written));
  return out;
}

std::string RandomDigits(std::mt19937_64& source, int count) {
  std::string digits;
  for (int i = 0; i < count; ++i) digits += static_cast<char>('0' + source() % 10);
  return digits;
}

std::string RandomLetters(std::mt19937_64& source, int count) {
  std::string letters;
  for (int i = 0; i < count; ++i) letters += static_cast<char>('a' + source() % 26);
  return letters;
}

}  // namespace

StoreOrder NewStoreOrder(const std::string& packageName, const std::string& productId) {
  // Order ids must never repeat, across runs as well: a seeded source would give the same ids
  // to two runs with one seed, so they come from the system's entropy.
  std::random_device entropy;
  std::mt19937_64 source((static_cast<std::uint64_t>(entropy()) << 32) ^ entropy());
  StoreOrder order;
  order.orderId = "GPA." + RandomDigits(source, 4) + "-" + RandomDigits(source, 4) + "-" + RandomDigits(source, 4) +
                  "-" + RandomDigits(source, 5);
  order.packageName = packageName;
  order.productId = productId;
  order.purchaseTime =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
  order.purchaseToken = RandomLetters(source, 24) + "." + RandomLetters(source, 24);
  return order;
}

std::optional<std::string> SignStoreReceipt(const StoreOrder& order, const std::filesystem::path& privateKeyPem,
                                            std::string* error) {
  auto fail = [error](const std::string& why) -> std::optional<std::string> {
    if (error) *error = why;
    return std::nullopt;
  };
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(privateKeyPem.c_str(), "rb"), &std::fclose);
  if (!file) return fail("cannot read the store key " + privateKeyPem.string());
  std::unique_ptr<EVP_PKEY, void (*)(EVP_PKEY*)> key(PEM_read_PrivateKey(file.get(), nullptr, nullptr, nullptr),
                                                     &EVP_PKEY_free);
  if (!key || EVP_PKEY_id(key.get()) != EVP_PKEY_ED25519)
    return fail("the store key " + privateKeyPem.string() + " is no Ed25519 private key");

  nlohmann::ordered_json json = {{"orderId", order.orderId},
                                 {"packageName", order.packageName},
                                 {"productId", order.productId},
                                 {"purchaseTime", order.purchaseTime},
                                 {"purchaseToken", order.purchaseToken}};
  if (!order.obfuscatedAccountId.empty()) json["obfuscatedAccountId"] = order.obfuscatedAccountId;
  const std::string payload = json.dump();

  std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  std::size_t length = 0;
  const auto* bytes = reinterpret_cast<const unsigned char*>(payload.data());
  if (!context || EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1 ||
      EVP_DigestSign(context.get(), nullptr, &length, bytes, payload.size()) != 1)
    return fail("signing the receipt failed");
  std::vector<unsigned char> signature(length);
  if (EVP_DigestSign(context.get(), signature.data(), &length, bytes, payload.size()) != 1)
    return fail("signing the receipt failed");

  nlohmann::ordered_json receipt = {{"payload", Base64(bytes, payload.size())},
                                    {"signature", Base64(signature.data(), length)}};
  return receipt.dump();
}

}  // namespace platform
