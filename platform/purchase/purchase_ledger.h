#pragma once
// What the desktop store remembers between runs, in "store/purchases.json" in the data
// directory (owner-only, replaced whole by a rename, so a crash leaves the old or the new
// file): the last receipt of every product bought, which answers "is it owned?" after a
// restart, and the purchases the game has not yet consumed, handed again at the next start.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace platform {

struct HeldReceipt {
  std::string productId;
  std::string receipt;
  std::string orderId;
};

struct PurchaseLedger {
  std::map<std::string, HeldReceipt> owned;  // by product id: its last purchase
  std::vector<HeldReceipt> pending;          // bought, not yet consumed, oldest first

  // An absent file is an empty ledger; an unreadable one too, with `error` set.
  static PurchaseLedger Load(const std::filesystem::path& file, std::string* error);
  bool Save(const std::filesystem::path& file, std::string* error) const;
};

// Writes `text` to `file` readable by its owner only: a temporary file, flushed, renamed over.
bool WritePrivateFile(const std::filesystem::path& file, const std::string& text, std::string* error);

}  // namespace platform
