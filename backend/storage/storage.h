// The one narrow door between the service's rules and the place its data lives. The first
// implementation is SQLite (sqlite_storage.h); a PostgreSQL one can take its place for many
// players. Every write is one transaction; every call is safe from many threads at once.
// Failures of the store itself come back as a 500 Error; outcomes the rules care about
// (a duplicate, a row of someone else) come back as values.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/clock.h"
#include "backend/result.h"
#include "backend/storage/sql_runner.h"

namespace backend::storage {

struct Account {
  std::string inDate;                       // the account's key
  std::optional<std::string> nickname;      // as the player wrote it, trimmed
  std::optional<std::string> federationId;  // lower-cased e-mail of the linked Google account
  bool guest = false;                       // made by a guest login and not linked
};

// One sign-in session. Only SHA-256 hashes of the tokens are kept.
struct Session {
  std::string accountInDate;
  std::string accessHash;
  Time accessExpires;
  std::string refreshHash;
  Time refreshExpires;
};

// What a new session clears away, so that sessions cannot pile up without end.
struct SessionUpkeep {
  int keepPerAccount = 0;   // the account's sessions kept, the new one with them; 0 = all
  int expiredToRemove = 0;  // at most this many sessions of any account whose refresh token expired
};

// Column name -> 32-bit value; a column never written is absent.
using Columns = std::map<std::string, std::int32_t>;

struct Row {
  std::string inDate;
  std::string ownerInDate;
  Columns columns;
};

struct RankRow {
  long long rank = 0;  // 1 for the best
  std::int64_t score = 0;
  std::optional<std::string> nickname;  // null for an account that has none
  std::string ownerInDate;
};

struct RankPage {
  std::vector<RankRow> rows;
  long long totalCount = 0;
};

// What a write did, when it did not simply succeed.
enum class WriteOutcome {
  Done,
  Duplicate,  // a unique key is taken (second row of an account, nickname, federation id, order id)
  NotFound,   // no such row or account
  Forbidden,  // the row belongs to another account
  Conflict,   // the account is already linked to another federation id
};

// A rank table entry as an outside rank index keeps it: the best score and the order in which
// it was reached (smaller = earlier, ranks higher among equal scores).
struct RankEntry {
  std::string ownerInDate;
  std::int64_t score = 0;
  std::int64_t reachedOrder = 0;
};

// A credited store order: who holds it and what it bought.
struct ReceiptOrder {
  std::string ownerInDate;
  std::string productId;
};

// What bounds an account's next score: when it was made, its best score so far with the time
// it was reached, and every order credited to it.
struct ScoreHistory {
  Time accountCreated;
  std::optional<std::int64_t> bestScore;  // none before the first accepted score
  Time bestReachedAt;
  std::vector<std::string> creditedProducts;  // one product id per credited order
};

// Whose an access token is, and the ban that account is under, if any.
struct TokenOwner {
  std::string account;
  std::optional<std::string> banReason;
};

// One outside service the store leans on, as a readiness probe saw it.
struct Probe {
  std::string name;  // "database", "redis"
  bool ok = false;
  double seconds = 0;  // the round trip
};

// How many database connections are open and how many of them are lent out now.
struct ConnectionUse {
  size_t open = 0;
  size_t lent = 0;
  size_t max = 0;
};

// One account for seeding a store in bulk (benchmarks, imports).
struct SeedAccount {
  std::string inDate;
  std::string nickname;
  std::string nicknameFolded;
  std::string leaderboardRowInDate;
  std::int32_t score = 0;
};

class Storage {
 public:
  virtual ~Storage() = default;

  // --- accounts ---
  // The account of a guest identity (by its hash), made with newInDate when there is none.
  virtual Result<Account> FindOrCreateGuest(const std::string& guestHash, const std::string& newInDate, Time now) = 0;
  // The account of a federation id, made with newInDate when there is none.
  virtual Result<Account> FindOrCreateFederated(const std::string& federationId, const std::string& newInDate,
                                                Time now) = 0;
  virtual Result<std::optional<Account>> FindAccount(const std::string& inDate) = 0;
  // Gives the account the federation id: Done (also when it already holds this one),
  // Duplicate (another account holds it), Conflict (it holds another), NotFound.
  virtual Result<WriteOutcome> LinkFederation(const std::string& inDate, const std::string& federationId) = 0;
  // Whether an account other than exceptInDate holds the folded nickname.
  virtual Result<bool> IsNicknameTaken(const std::string& folded, const std::string& exceptInDate) = 0;
  // Done, Duplicate (the folded form is taken by another account), NotFound.
  virtual Result<WriteOutcome> SetNickname(const std::string& inDate, const std::string& nickname,
                                           const std::string& folded) = 0;

  // --- sessions ---
  // Also forgets up to upkeep.expiredToRemove sessions whose refresh token expired before now,
  // and the account's least recently refreshed sessions beyond upkeep.keepPerAccount.
  virtual Status CreateSession(const Session& session, Time now, const SessionUpkeep& upkeep) = 0;
  // The account of an access token that has not expired at now.
  virtual Result<std::optional<std::string>> AccountOfAccessToken(const std::string& accessHash, Time now) = 0;
  // The same lookup with the account's ban, in one query: what every signed-in call asks.
  virtual Result<std::optional<TokenOwner>> OwnerOfAccessToken(const std::string& accessHash, Time now) = 0;
  // The same lookup with the account's score history on rankId (FindScoreHistory), for a score
  // post: the store answers both in one round trip where it can.
  virtual Result<std::optional<TokenOwner>> OwnerWithScoreHistory(const std::string& accessHash, Time now,
                                                                  const std::string& rankId,
                                                                  std::optional<ScoreHistory>* history) {
    auto owner = OwnerOfAccessToken(accessHash, now);
    if (!owner || !*owner) return owner;
    auto found = FindScoreHistory(rankId, (*owner)->account);
    if (!found) return found.error();
    *history = std::move(*found);
    return owner;
  }
  // Replaces the session of a live refresh token with next (whose accountInDate is ignored)
  // and answers the account; nullopt when the refresh token is unknown, used or expired.
  virtual Result<std::optional<std::string>> RotateSession(const std::string& refreshHash, Time now,
                                                           const Session& next) = 0;

  // --- game-data rows ---
  // Done, or Duplicate when the owner already has a row in the table.
  virtual Result<WriteOutcome> InsertRow(const std::string& table, const Row& row, Time now) = 0;
  virtual Result<std::vector<Row>> ReadOwnRows(const std::string& table, const std::string& ownerInDate) = 0;
  // Sets the given columns, leaves the others: Done, NotFound, Forbidden (another owner).
  virtual Result<WriteOutcome> UpdateRow(const std::string& table, const std::string& rowInDate,
                                         const std::string& ownerInDate, const Columns& columns, Time now) = 0;

  // --- rank tables ---
  // Raises the owner's score in the rank table and the row's column to score, never lowers
  // either; the time a score is first reached orders ties. Done, NotFound (no such row),
  // Forbidden (the row belongs to another account). `raised`, when given, receives the owner's
  // new entry when the post raised (or first set) the best score, and stays empty otherwise,
  // so an outside rank index is kept in step without reading the entry again.
  virtual Result<WriteOutcome> RaiseRankScore(const std::string& rankId, const std::string& table,
                                              const std::string& rowInDate, const std::string& ownerInDate,
                                              const std::string& column, std::int32_t score, Time now,
                                              std::optional<RankEntry>* raised = nullptr) = 0;
  virtual Result<RankPage> ListRanks(const std::string& rankId, int limit, long long offset) = 0;
  virtual Result<std::optional<RankRow>> OwnRank(const std::string& rankId, const std::string& ownerInDate) = 0;
  // The first row whose score is at or below score.
  virtual Result<std::optional<RankRow>> RankAtOrBelow(const std::string& rankId, std::int64_t score) = 0;

  // The owner's entry, for keeping an outside rank index in step.
  virtual Result<std::optional<RankEntry>> FindRankEntry(const std::string& rankId, const std::string& ownerInDate) = 0;
  // Up to limit entries whose owner sorts after afterOwner, in owner order: the whole table
  // page by page, for rebuilding an outside rank index.
  virtual Result<std::vector<RankEntry>> RankEntriesAfter(const std::string& rankId, const std::string& afterOwner,
                                                          int limit) = 0;

  // Takes the owner's entry out of the rank table (an operator removing a cheated score):
  // Done, or NotFound when the owner has none.
  virtual Result<WriteOutcome> RemoveRankScore(const std::string& rankId, const std::string& ownerInDate) = 0;

  // --- receipts ---
  // Records a validated order once: Done, or Duplicate when the order id was used before.
  virtual Result<WriteOutcome> RecordReceiptOrder(const std::string& orderId, const std::string& ownerInDate,
                                                  const std::string& productId, Time now) = 0;
  virtual Result<std::optional<ReceiptOrder>> FindReceiptOrder(const std::string& orderId) = 0;
  // nullopt when the account does not exist.
  virtual Result<std::optional<ScoreHistory>> FindScoreHistory(const std::string& rankId,
                                                               const std::string& ownerInDate) = 0;

  // --- operating the service ---
  // Round trips to the database and, in front of it, Redis: each answers or fails.
  virtual std::vector<Probe> ProbeServices() = 0;
  virtual ConnectionUse Connections() = 0;
  // Plain SQL for the operators' tables and views (backend/storage/operator_records.h).
  virtual SqlRunner& Sql() = 0;

  // --- bulk ---
  // count accounts, each with a nickname, a Leaderboard row and a rank score, made by
  // account(0..count-1), in one transaction.
  virtual Status SeedAccounts(const std::string& rankId, size_t count,
                              const std::function<SeedAccount(size_t)>& account, Time now) = 0;
};

}  // namespace backend::storage
