// Operator passwords are kept as scrypt hashes (OpenSSL's EVP_PBE_scrypt) with a random salt:
// "scrypt$<log2 N>$<r>$<p>$<salt hex>$<hash hex>". Checking compares in constant time.
#pragma once

#include <optional>
#include <string>

namespace backend::operator_console {

// The stored form of a new password; nullopt when OpenSSL fails.
std::optional<std::string> HashPassword(const std::string& password);
// Whether password is the one hashed into stored; false for a stored text that is not ours.
bool CheckPassword(const std::string& password, const std::string& stored);

}  // namespace backend::operator_console
