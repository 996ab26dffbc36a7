#pragma once
// The receipt of one purchase, as a store's order record signed by the store:
//   {"payload": base64(order JSON), "signature": base64(Ed25519 signature of the order JSON bytes)}
// with the order JSON {"orderId", "packageName", "productId", "purchaseTime" (ms since
// 1970 UTC), "purchaseToken", and "obfuscatedAccountId" when the buyer is known}. The
// back-end checks it with the store's public key.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

struct StoreOrder {
  std::string orderId;      // "GPA.1234-5678-9012-34567", unique per purchase
  std::string packageName;  // the game's package
  std::string productId;
  std::int64_t purchaseTime = 0;    // milliseconds since 1970-01-01 00:00:00 UTC
  std::string purchaseToken;        // opaque, unique per purchase
  std::string obfuscatedAccountId;  // the buyer (buyer_id.h); empty: not named
};

// A fresh order for `productId` now, with a new random order id and token.
StoreOrder NewStoreOrder(const std::string& packageName, const std::string& productId);

// The receipt text of `order` signed with the Ed25519 private key in the PEM file; nothing
// (and `error` set) when the key cannot be read or signing fails.
std::optional<std::string> SignStoreReceipt(const StoreOrder& order, const std::filesystem::path& privateKeyPem,
                                            std::string* error);

}  // namespace platform
