#pragma once
// The buyer as a purchase names it to the store: an obfuscated form of the signed-in
// back-end account (never the account id itself), which the back-end compares with the
// account that claims the receipt. "" for no account: the receipt is then unbound.

#include <string>

namespace platform {

std::string ObfuscatedBuyerId(const std::string& accountInDate);

}  // namespace platform
