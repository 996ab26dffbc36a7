#pragma once
// The client's own files, in "backend/" in the data directory, each readable by its owner
// only and written atomically (see engine/core/atomic_file.h):
//
//   guest_id       the guest identity: 32 hex digits (128 random bits), made on the first
//                  guest login; deleting it forgets the guest account on this device
//   session.json   {"refreshToken": "..."}: the session kept for the next run's silent login
//   berrimax.db    the embedded service's database (written by the service, not here)
//
// Without a directory (a test's in-memory game) nothing is read or written. A file that is
// unreadable or malformed reads as missing. Not thread-safe: the client takes turns.

#include <filesystem>
#include <string>

namespace platform::backend {

class ClientFiles {
 public:
  static constexpr const char* kGuestIdFile = "guest_id";
  static constexpr const char* kSessionFile = "session.json";
  static constexpr const char* kDatabaseFile = "berrimax.db";

  // `directory` is the data directory's "backend" folder; empty keeps nothing.
  explicit ClientFiles(std::filesystem::path directory);

  std::string ReadGuestId() const;  // "" when none
  // "" when written (or there is no directory), else what failed.
  std::string WriteGuestId(const std::string& guestId) const;
  void DeleteGuestId() const;

  std::string ReadRefreshToken() const;  // "" when none
  std::string WriteRefreshToken(const std::string& refreshToken) const;
  void DeleteSession() const;

  const std::filesystem::path& directory() const { return directory_; }
  std::filesystem::path DatabaseFile() const;

 private:
  std::filesystem::path directory_;
};

// A new guest identity: 128 random bits from the system's cryptographic source, as 32
// lower-case hex digits; "" when that source fails.
std::string NewGuestId();
// True for 32 to 128 hex digits.
bool IsGuestId(const std::string& text);

}  // namespace platform::backend
