/*
 * Keeps the account list by reading it whole, changing it in memory and writing it back whole.
 * Loading skips entries it cannot use, so the next save drops them from the file too.
 */
#include "platform/signin/known_accounts.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/atomic_file.h"

namespace platform::signin {

std::vector<std::string> LoadKnownAccounts(const std::filesystem::path& file) {
  std::vector<std::string> accounts;
  std::ifstream in(file);
  if (!in) return accounts;
  // The `false` turns parse exceptions off: broken JSON gives a discarded value, which is not an
  // object and so reads as no accounts.
  const nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
  if (!json.is_object() || !json.contains("accounts") || !json["accounts"].is_array()) return accounts;
  for (const auto& entry : json["accounts"]) {
    if (!entry.is_string()) continue;
    const std::string email = NormalizeEmail(entry.get<std::string>());
    // A repeated address keeps its first, newest place.
    if (!email.empty() && std::find(accounts.begin(), accounts.end(), email) == accounts.end())
      accounts.push_back(email);
    if (accounts.size() == kMaxKnownAccounts) break;
  }
  return accounts;
}

bool RememberAccount(const std::filesystem::path& file, const std::string& email, std::string* error) {
  std::vector<std::string> accounts = LoadKnownAccounts(file);
  // With a, b, c, d stored, remembering c gives c, a, b, d; remembering e gives e, a, b, c and
  // drops d. The match is exact against normalized addresses.
  std::erase(accounts, email);
  accounts.insert(accounts.begin(), email);
  if (accounts.size() > kMaxKnownAccounts) accounts.resize(kMaxKnownAccounts);
  const std::string failure = engine::WriteFileAtomically(file, nlohmann::json{{"accounts", accounts}}.dump(2) + "\n");
  if (!failure.empty() && error) *error = failure;
  return failure.empty();
}

}  // namespace platform::signin
