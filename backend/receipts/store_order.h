#pragma once
// The desktop store's order record and its signed receipt, one codec for the store that signs
// (the desktop store, and berrimax-server --dev for the browser page) and the check
// (store_receipt_check.h):
//   {"payload": base64(order JSON), "signature": base64(Ed25519 signature of the order JSON bytes)}
// with the order JSON {"orderId", "packageName", "productId", "purchaseTime" (ms since
// 1970 UTC), "purchaseToken", and "obfuscatedAccountId" when the buyer is known}.

#include <cstdint>
#include <optional>
#include <string>

#include "backend/crypto.h"

namespace backend {

struct StoreOrder {
  std::string orderId;      // "GPA.1234-5678-9012-34567", unique per purchase
  std::string packageName;  // the game's package
  std::string productId;
  std::int64_t purchaseTime = 0;    // milliseconds since 1970-01-01 00:00:00 UTC
  std::string purchaseToken;        // opaque, unique per purchase
  std::string obfuscatedAccountId;  // the buyer (account_binding.h); empty: not named
};

// A fresh order for `productId` now, with a new random order id and token.
StoreOrder NewStoreOrder(const std::string& packageName, const std::string& productId);

// The receipt text of `order` signed with an Ed25519 private key; nothing when the key cannot
// sign (a public key).
std::optional<std::string> SignStoreOrder(const StoreOrder& order, const Ed25519Key& privateKey);

}  // namespace backend
