/*
 * Turns passwords into self-describing scrypt texts and checks passwords against them. Hashing
 * draws a fresh salt and writes the cost numbers beside salt and hash; checking reads those
 * numbers back and derives again with them, not with the constants. Changing the cost constants
 * therefore affects new hashes while stored ones can still be checked, as long as they fit the
 * limits in CheckPassword and kMaxMemory.
 */
#include "backend/operator/password_hash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <charconv>
#include <sstream>
#include <vector>

namespace backend::operator_console {

namespace {

// N = 2^15, r = 8, p = 1: 32 MiB and a few tens of milliseconds per login.
constexpr int kLogN = 15;
constexpr int kR = 8;
constexpr int kP = 1;
constexpr size_t kSaltBytes = 16;
constexpr size_t kHashBytes = 32;
// OpenSSL refuses to derive when it needs more than this. The need is about 128 * N * r bytes: 32
// MiB now, but slightly over 64 MiB with kLogN at 16, so this limit has to grow with the cost.
constexpr std::uint64_t kMaxMemory = 64ull << 20;

std::string Hex(const unsigned char* bytes, size_t size) {
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (size_t i = 0; i < size; ++i) {
    hex += kDigits[bytes[i] >> 4];
    hex += kDigits[bytes[i] & 15];
  }
  return hex;
}

// Reverses Hex, with capital digits accepted too. An odd length or a non-hex character gives
// nullopt, and empty text gives an empty vector.
std::optional<std::vector<unsigned char>> Unhex(const std::string& hex) {
  if (hex.size() % 2 != 0) return std::nullopt;
  std::vector<unsigned char> bytes;
  for (size_t i = 0; i < hex.size(); i += 2) {
    unsigned value = 0;
    auto [end, error] = std::from_chars(hex.data() + i, hex.data() + i + 2, value, 16);
    // The end test catches pairs like "1g", where from_chars succeeds after a single digit.
    if (error != std::errc() || end != hex.data() + i + 2) return std::nullopt;
    bytes.push_back(static_cast<unsigned char>(value));
  }
  return bytes;
}

// Takes the exponent because scrypt needs N to be a power of two: logN 15 gives 32768. Parameters
// that OpenSSL rejects give nullopt.
std::optional<std::vector<unsigned char>> Scrypt(const std::string& password, const std::vector<unsigned char>& salt,
                                                 int logN, int r, int p, size_t size) {
  std::vector<unsigned char> key(size);
  if (EVP_PBE_scrypt(password.data(), password.size(), salt.data(), salt.size(), std::uint64_t{1} << logN,
                     static_cast<std::uint64_t>(r), static_cast<std::uint64_t>(p), kMaxMemory, key.data(),
                     key.size()) != 1) {
    return std::nullopt;
  }
  return key;
}

// The whole text must be a number from 1 to high, so "15x", "0" and empty text are refused.
std::optional<int> Small(const std::string& text, int high) {
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 1 || value > high) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

std::optional<std::string> HashPassword(const std::string& password) {
  std::vector<unsigned char> salt(kSaltBytes);
  if (RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1) return std::nullopt;
  auto hash = Scrypt(password, salt, kLogN, kR, kP, kHashBytes);
  if (!hash) return std::nullopt;
  return "scrypt$" + std::to_string(kLogN) + "$" + std::to_string(kR) + "$" + std::to_string(kP) + "$" +
         Hex(salt.data(), salt.size()) + "$" + Hex(hash->data(), hash->size());
}

bool CheckPassword(const std::string& password, const std::string& stored) {
  std::vector<std::string> parts;
  std::stringstream stream(stored);
  for (std::string part; std::getline(stream, part, '$');) parts.push_back(part);
  if (parts.size() != 6 || parts[0] != "scrypt") return false;
  // These ceilings bound what a stored text can ask for and keep the shift in Scrypt within 64
  // bits.
  auto logN = Small(parts[1], 20);
  auto r = Small(parts[2], 32);
  auto p = Small(parts[3], 16);
  auto salt = Unhex(parts[4]);
  auto expected = Unhex(parts[5]);
  // A shortened hash would be a prefix of the right one: only the full length counts.
  if (!logN || !r || !p || !salt || !expected || expected->size() != kHashBytes) return false;
  auto hash = Scrypt(password, *salt, *logN, *r, *p, expected->size());
  // Both buffers have the same length, since the hash was derived with expected's size.
  return hash && CRYPTO_memcmp(hash->data(), expected->data(), expected->size()) == 0;
}

}  // namespace backend::operator_console
