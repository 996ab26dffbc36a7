/*
 * Carries out the one-off operator commands and turns their outcome into an exit status: 0 for
 * done, 2 for input that was refused, 1 for work that failed. Adding an operator checks the name,
 * reads and measures the password and hashes it before the database is opened, so refused input
 * never reaches storage. Prompts and failures go to stderr, and only the success line goes to
 * stdout.
 */
#include "backend/operator/operator_commands.h"

#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>

#include "backend/clock.h"
#include "backend/operator/database_backup.h"
#include "backend/operator/password_hash.h"
#include "backend/storage/operator_records.h"
#include "backend/storage/postgres_storage.h"
#include "backend/storage/sqlite_storage.h"

namespace backend::operator_console {

namespace {

// Turns the terminal's echo off while it lives, so a typed password is not shown.
class NoEcho {
 public:
  // Active only when standard input is a terminal whose settings could be read; with a pipe or a
  // file nothing is changed, and nothing is restored later.
  NoEcho() : active_(::isatty(STDIN_FILENO) && ::tcgetattr(STDIN_FILENO, &saved_) == 0) {
    if (!active_) return;
    termios quiet = saved_;
    // Only ECHO is cleared, so line editing such as backspace still works. TCSAFLUSH also discards
    // input typed before the prompt.
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
  }
  ~NoEcho() {
    if (active_) ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_);
  }
  bool Terminal() const { return active_; }

 private:
  // Must stay declared before active_: members are initialised in this order, and active_'s
  // initialiser fills saved_ through tcgetattr. The other way round, the braces would zero the
  // saved settings.
  termios saved_{};
  bool active_;
};

// Asks twice on a terminal, where typing errors are invisible, and takes a single line from a
// pipe. End of input or two different entries give nullopt; on each return the destructor of quiet
// brings the echo back.
std::optional<std::string> ReadPassword() {
  NoEcho quiet;
  std::string password;
  if (quiet.Terminal()) std::fputs("Password: ", stderr);
  if (!std::getline(std::cin, password)) return std::nullopt;
  if (quiet.Terminal()) {
    std::string again;
    std::fputs("\nThe same password again: ", stderr);
    if (!std::getline(std::cin, again)) return std::nullopt;
    std::fputs("\n", stderr);
    if (again != password) {
      std::fputs("berrimax-server: the two passwords differ\n", stderr);
      return std::nullopt;
    }
  }
  // getline removes only the newline, so a line piped with CRLF endings would otherwise keep a
  // carriage return as part of the password.
  if (!password.empty() && password.back() == '\r') password.pop_back();
  return password;
}

}  // namespace

// Compares against ASCII ranges rather than using isalnum, so the locale has no influence and
// bytes of non-ASCII letters are refused.
bool IsValidOperatorName(const std::string& name) {
  if (name.empty() || name.size() > 64) return false;
  for (char c : name) {
    bool allowed =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
    if (!allowed) return false;
  }
  return true;
}

int RunBackup(const std::string& database, const std::string& target) {
  auto status = BackupSqliteDatabase(database, target);
  if (!status) {
    std::fprintf(stderr, "berrimax-server: %s\n", status.error().message.c_str());
    return 1;
  }
  std::printf("berrimax-server: %s copied to %s\n", database.c_str(), target.c_str());
  return 0;
}

int RunAddOperator(const std::string& database, const std::string& name) {
  if (!IsValidOperatorName(name)) {
    std::fputs("berrimax-server: an operator name is 1 to 64 letters, digits, '.', '_' or '-'\n", stderr);
    return 2;
  }
  auto password = ReadPassword();
  if (!password) {
    std::fputs("berrimax-server: no password was read from standard input\n", stderr);
    return 2;
  }
  if (password->size() < kMinPasswordLength) {
    std::fprintf(stderr, "berrimax-server: an operator password has at least %zu characters\n", kMinPasswordLength);
    return 2;
  }
  auto hash = HashPassword(*password);
  if (!hash) {
    std::fputs("berrimax-server: the password could not be hashed\n", stderr);
    return 1;
  }
  auto storage = storage::IsPostgresUrl(database) ? storage::OpenPostgresStorage(database, 1)
                                                  : storage::OpenSqliteStorage(database);
  if (!storage) {
    std::fputs("berrimax-server: cannot open the database\n", stderr);
    return 1;
  }
  storage::OperatorRecords records((*storage)->Sql());
  auto created = records.CreateOperator(name, *hash, SystemClock().Now());
  // Two answers are nested here: an empty result is a storage error, while a result holding false
  // means the name is taken.
  if (!created) {
    std::fprintf(stderr, "berrimax-server: %s\n", created.error().message.c_str());
    return 1;
  }
  if (!*created) {
    std::fprintf(stderr, "berrimax-server: there is an operator named %s already\n", name.c_str());
    return 1;
  }
  std::printf("berrimax-server: operator %s added\n", name.c_str());
  return 0;
}

}  // namespace backend::operator_console
