/*
 * Hashes an account's in-date, unsalted, so the same account always gives the same id.
 */
#include "backend/receipts/account_binding.h"

#include "backend/crypto.h"

namespace backend {

std::string ObfuscatedAccountId(const std::string& accountInDate) { return Sha256Hex(accountInDate); }

}  // namespace backend
