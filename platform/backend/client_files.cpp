/*
 * Keeps the guest id and the refresh token as small files in one directory, and makes and checks
 * guest ids. Reads give "" for whatever is absent or fails validation, so callers see one "nothing
 * stored" case. An empty directory_ turns reads, writes and deletes into no-ops.
 */
#include "platform/backend/client_files.h"

#include <openssl/rand.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "engine/core/atomic_file.h"

namespace platform::backend {

namespace {

namespace fs = std::filesystem;

std::string ReadSmallFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return "";
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The error_code overload keeps a failed removal from throwing; the error is dropped, so callers
// aren't told.
void Remove(const fs::path& file) {
  std::error_code ec;
  fs::remove(file, ec);
}

}  // namespace

ClientFiles::ClientFiles(fs::path directory) : directory_(std::move(directory)) {}

fs::path ClientFiles::DatabaseFile() const { return directory_.empty() ? fs::path() : directory_ / kDatabaseFile; }

std::string ClientFiles::ReadGuestId() const {
  if (directory_.empty()) return "";
  std::string text = ReadSmallFile(directory_ / kGuestIdFile);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  // Only a well-formed id leaves here: a truncated file with, say, 20 digits counts as no
  // identity.
  return IsGuestId(text) ? text : "";
}

std::string ClientFiles::WriteGuestId(const std::string& guestId) const {
  if (directory_.empty()) return "";
  return engine::WriteFileAtomically(directory_ / kGuestIdFile, guestId + "\n");
}

void ClientFiles::DeleteGuestId() const {
  if (!directory_.empty()) Remove(directory_ / kGuestIdFile);
}

std::string ClientFiles::ReadRefreshToken() const {
  if (directory_.empty()) return "";
  // With exceptions turned off, bad JSON yields a discarded value. A missing file reads as "" and
  // ends the same way, at the is_object test.
  const auto doc = nlohmann::json::parse(ReadSmallFile(directory_ / kSessionFile), nullptr, false);
  if (!doc.is_object()) return "";
  const auto token = doc.find("refreshToken");
  return token != doc.end() && token->is_string() ? token->get<std::string>() : "";
}

std::string ClientFiles::WriteRefreshToken(const std::string& refreshToken) const {
  if (directory_.empty()) return "";
  const nlohmann::json doc = {{"refreshToken", refreshToken}};
  return engine::WriteFileAtomically(directory_ / kSessionFile, doc.dump() + "\n");
}

void ClientFiles::DeleteSession() const {
  if (!directory_.empty()) Remove(directory_ / kSessionFile);
}

std::string NewGuestId() {
  unsigned char bytes[16];
  if (RAND_bytes(bytes, sizeof bytes) != 1) return "";
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id;
  // High half first: byte 0xA7 adds 'a' then '7', so 16 bytes give 32 digits, the shortest length
  // IsGuestId accepts.
  for (unsigned char b : bytes) {
    id += kHex[b >> 4];
    id += kHex[b & 15];
  }
  return id;
}

bool IsGuestId(const std::string& text) {
  if (text.size() < 32 || text.size() > 128) return false;
  // isxdigit is undefined for negative values, hence the cast to unsigned char for bytes above
  // 127.
  for (char c : text)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

}  // namespace platform::backend
