#pragma once
// The Google accounts this machine signed in with before, newest first, kept in
// "signin_accounts.json" in the data directory (readable by the player only):
//   {"accounts": ["ann@example.com", "bo@example.com"]}
// A missing or unreadable file reads as no accounts.

#include <filesystem>
#include <string>
#include <vector>

#include "backend/email_address.h"

namespace platform::signin {

inline constexpr const char* kKnownAccountsFileName = "signin_accounts.json";
inline constexpr std::size_t kMaxKnownAccounts = 4;  // as many as the chooser shows

std::vector<std::string> LoadKnownAccounts(const std::filesystem::path& file);
// Puts `email` first (once), keeps the newest kMaxKnownAccounts; false with `error` when the
// file cannot be written.
bool RememberAccount(const std::filesystem::path& file, const std::string& email, std::string* error);

using ::backend::NormalizeEmail;  // backend/email_address.h

}  // namespace platform::signin
