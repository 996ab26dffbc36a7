#pragma once
// The receipt of one purchase, as a store's order record signed by the store
// (backend/receipts/store_order.h has the format). The back-end checks it with the store's
// public key.

#include <filesystem>
#include <optional>
#include <string>

#include "backend/receipts/store_order.h"

namespace platform {

using ::backend::NewStoreOrder;
using ::backend::StoreOrder;

// The receipt text of `order` signed with the Ed25519 private key in the PEM file; nothing
// (and `error` set) when the key cannot be read or signing fails.
std::optional<std::string> SignStoreReceipt(const StoreOrder& order, const std::filesystem::path& privateKeyPem,
                                            std::string* error);

}  // namespace platform
