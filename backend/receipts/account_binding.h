// A receipt names its buyer by an obfuscated account id, as the store's own
// obfuscatedAccountId does: the SHA-256 (lower-case hex, 64 characters, the store's limit) of
// the back-end account's in-date. The game passes it when it buys; the server compares it
// with the account that claims the receipt.
#pragma once

#include <string>

namespace backend {

std::string ObfuscatedAccountId(const std::string& accountInDate);

}  // namespace backend
