/*
 * Stores a purchase ledger as one JSON file and reads it back. Saving turns the owned map and the
 * pending list into two arrays and hands the text to a writer that fills a temporary file beside
 * the target, then renames it into place. Loading rebuilds both containers from those arrays.
 * Nothing is cached between calls, so a changed ledger reaches the disk only through another save.
 */
#include "platform/purchase/purchase_ledger.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/saved_files.h"

namespace platform {

namespace {

bool Fail(std::string* error, const std::string& what) {
  if (error) *error = what;
  return false;
}

nlohmann::json ToJson(const HeldReceipt& held) {
  return {{"productId", held.productId}, {"receipt", held.receipt}, {"orderId", held.orderId}};
}

HeldReceipt FromJson(const nlohmann::json& json) {
  // A missing productId or receipt throws, which Load catches; a missing orderId just becomes
  // empty.
  return {json.at("productId").get<std::string>(), json.at("receipt").get<std::string>(),
          json.value("orderId", std::string())};
}

}  // namespace

PurchaseLedger PurchaseLedger::Load(const std::filesystem::path& file, std::string* error) {
  PurchaseLedger ledger;
  std::ifstream in(file, std::ios::binary);
  // A file that cannot be opened, as on a first run, gives an empty ledger and leaves `error`
  // untouched.
  if (!in) return ledger;
  std::stringstream text;
  text << in.rdbuf();
  try {
    const auto json = nlohmann::json::parse(text.str());
    for (const auto& held : json.value("owned", nlohmann::json::array())) {
      HeldReceipt receipt = FromJson(held);
      // If a product id is listed twice, the later entry wins.
      ledger.owned[receipt.productId] = receipt;
    }
    for (const auto& held : json.value("pending", nlohmann::json::array())) ledger.pending.push_back(FromJson(held));
  } catch (const nlohmann::json::exception& e) {
    Fail(error, file.string() + " is unreadable: " + e.what());
    // Returns a new ledger rather than the one being filled, so one bad entry never yields half
    // the purchases.
    return {};
  }
  return ledger;
}

bool PurchaseLedger::Save(const std::filesystem::path& file, std::string* error) const {
  nlohmann::json ownedList = nlohmann::json::array();
  for (const auto& [id, held] : owned) ownedList.push_back(ToJson(held));
  nlohmann::json pendingList = nlohmann::json::array();
  for (const auto& held : pending) pendingList.push_back(ToJson(held));
  nlohmann::json json = nlohmann::json::object();
  json["owned"] = std::move(ownedList);
  json["pending"] = std::move(pendingList);
  return WritePrivateFile(file, json.dump(2) + "\n", error);
}

bool WritePrivateFile(const std::filesystem::path& file, const std::string& text, std::string* error) {
  std::error_code ec;
  // For a folder that already exists this is false with `ec` clear, so its mode stays as it was
  // and the check below passes.
  if (std::filesystem::create_directories(file.parent_path(), ec))
    std::filesystem::permissions(file.parent_path(), std::filesystem::perms::owner_all, ec);  // receipts inside
  if (ec) return Fail(error, "cannot create " + file.parent_path().string() + ": " + ec.message());
  auto temporary = file;
  temporary += ".tmp";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return Fail(error, "cannot create " + temporary.string() + ": " + std::strerror(errno));
  ::fchmod(fd, 0600);  // an old temporary file may have had another mode
  std::size_t done = 0;
  while (done < text.size()) {
    // A write may take only part of the text: if 4096 of 5000 bytes go out, the next round starts
    // at 4096 with 904 left.
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  // The flush comes before the rename, so the final name never points at contents still waiting to
  // reach the disk.
  const bool written = done == text.size() && ::fsync(fd) == 0;
  const int saved = errno;
  // close stands first in the condition so that the descriptor is released even when writing
  // failed.
  if (::close(fd) != 0 || !written) {
    std::filesystem::remove(temporary, ec);
    return Fail(error, "cannot write " + temporary.string() + ": " + std::strerror(saved));
  }
  std::filesystem::rename(temporary, file, ec);
  if (ec) {
    std::filesystem::remove(temporary, ec);
    return Fail(error, "cannot replace " + file.string());
  }
  // Syncing the folder makes the rename itself durable; failure here is ignored because the new
  // file is already in place.
  const int dir = ::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  engine::SavedFilesChanged();
  return true;
}

}  // namespace platform
