/*
 * Makes desktop-store orders with random ids and turns them into signed receipt text.
 * NewStoreOrder leaves the buyer empty; a caller that knows it must set it before SignStoreOrder,
 * because the signature covers it. The JSON bytes are signed first and encoded afterwards, and
 * StoreReceiptCheck verifies the decoded bytes, so they must reach it unchanged.
 */
#include "backend/receipts/store_order.h"

#include <openssl/evp.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <random>

namespace backend {

namespace {

std::string Base64(std::string_view bytes) {
  // Four characters for each started group of three bytes: a 64-byte signature needs 4 * 22 = 88.
  // EVP_EncodeBlock also writes a closing NUL, which falls on the string's own terminator.
  std::string out(4 * ((bytes.size() + 2) / 3), '\0');
  const int written =
      EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                      reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
  out.resize(static_cast<std::size_t>(written));
  return out;
}

// The result is text, not a number: leading zeros are possible and must be kept.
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
  // One draw gives 32 bits, so the first fills the upper half of the seed and the second the
  // lower.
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

std::optional<std::string> SignStoreOrder(const StoreOrder& order, const Ed25519Key& privateKey) {
  // The ordered type keeps the fields as listed; plain nlohmann::json would sort them by key.
  nlohmann::ordered_json json = {{"orderId", order.orderId},
                                 {"packageName", order.packageName},
                                 {"productId", order.productId},
                                 {"purchaseTime", order.purchaseTime},
                                 {"purchaseToken", order.purchaseToken}};
  // Left out when unknown; the check reads a missing field as empty.
  if (!order.obfuscatedAccountId.empty()) json["obfuscatedAccountId"] = order.obfuscatedAccountId;
  const std::string payload = json.dump();
  const std::string signature = privateKey.Sign(payload);
  if (signature.empty()) return std::nullopt;
  nlohmann::ordered_json receipt = {{"payload", Base64(payload)}, {"signature", Base64(signature)}};
  return receipt.dump();
}

}  // namespace backend
