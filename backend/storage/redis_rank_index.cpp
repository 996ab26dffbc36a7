#include "backend/storage/redis_rank_index.h"

#include <atomic>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <limits>
#include <mutex>
#include <set>
#include <thread>

#include "backend/storage/redis_connection.h"

namespace backend::storage {

namespace {

// KEYS: set, owners. ARGV: owner, score, member. Keeps the better of the old and new member.
const RedisScript kRaiseScript(R"lua(
local old = redis.call('HGET', KEYS[2], ARGV[1])
if old then
  local held = tonumber(redis.call('ZSCORE', KEYS[1], old))
  local score = tonumber(ARGV[2])
  if held and (held > score or (held == score and old >= ARGV[3])) then return 0 end
  redis.call('ZREM', KEYS[1], old)
end
redis.call('ZADD', KEYS[1], ARGV[2], ARGV[3])
redis.call('HSET', KEYS[2], ARGV[1], ARGV[3])
return 1
)lua");

// KEYS: set, owners, ready. ARGV: owner, score, member (from the database). Brings the
// owner's entry up to the database's (a server killed between its commit and its index
// update leaves it behind), then answers the 0-based rank, or -1 while the index is not ready.
const RedisScript kOwnRankScript(R"lua(
if redis.call('EXISTS', KEYS[3]) == 0 then return -1 end
local old = redis.call('HGET', KEYS[2], ARGV[1])
local score = tonumber(ARGV[2])
local held = old and tonumber(redis.call('ZSCORE', KEYS[1], old))
if not (held and (held > score or (held == score and old >= ARGV[3]))) then
  if old then redis.call('ZREM', KEYS[1], old) end
  redis.call('ZADD', KEYS[1], ARGV[2], ARGV[3])
  redis.call('HSET', KEYS[2], ARGV[1], ARGV[3])
  old = ARGV[3]
end
return redis.call('ZREVRANK', KEYS[1], old)
)lua");

// KEYS: set, owners. ARGV: owner. Takes the owner's entry out of the index.
const RedisScript kRemoveScript(R"lua(
local old = redis.call('HGET', KEYS[2], ARGV[1])
if old then
  redis.call('ZREM', KEYS[1], old)
  redis.call('HDEL', KEYS[2], ARGV[1])
end
return 1
)lua");

constexpr int kRebuildPage = 5000;
constexpr const char* kRebuildLockSeconds = "120";

std::string Member(const RankEntry& entry) {
  char order[17];
  std::snprintf(order, sizeof order, "%016" PRIx64,
                static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max() - entry.reachedOrder));
  return std::string(order) + ":" + entry.ownerInDate;
}

class RedisRankedStorage : public Storage {
 public:
  RedisRankedStorage(std::unique_ptr<Storage> database, const std::string& url, std::string prefix)
      : db_(std::move(database)), redis_(url), prefix_(std::move(prefix)) {
    // Writes missed while Redis was away make the index stale: whoever reconnects first
    // takes the ready marks away, so the index is rebuilt from the database.
    redis_.OnConnect([this](redisContext* context) {
      if (!missedWrites_.exchange(false)) return;
      std::lock_guard lock(rankIdsMutex_);
      for (const std::string& rankId : rankIds_) {
        void* reply = redisCommand(context, "DEL %b", Key(rankId, "ready").data(), Key(rankId, "ready").size());
        if (reply) freeReplyObject(reply);
      }
    });
  }

  ~RedisRankedStorage() override {
    std::lock_guard lock(rebuilderMutex_);
    if (rebuilder_.joinable()) rebuilder_.join();
  }

  // --- the rank index ---

  Result<WriteOutcome> RaiseRankScore(const std::string& rankId, const std::string& table, const std::string& rowInDate,
                                      const std::string& ownerInDate, const std::string& column, std::int32_t score,
                                      Time now, std::optional<RankEntry>* raisedEntry) override {
    std::optional<RankEntry> entry;
    auto raised = db_->RaiseRankScore(rankId, table, rowInDate, ownerInDate, column, score, now, &entry);
    if (!raised || *raised != WriteOutcome::Done) return raised;
    Remember(rankId);
    // Only a raised best moves the index; the database hands over the entry it wrote.
    if (entry && !Index(rankId, *entry)) missedWrites_ = true;
    if (raisedEntry) *raisedEntry = std::move(entry);
    return raised;
  }

  Result<std::optional<RankRow>> OwnRank(const std::string& rankId, const std::string& ownerInDate) override {
    Remember(rankId);
    auto entry = db_->FindRankEntry(rankId, ownerInDate);
    if (!entry) return entry.error();
    if (!*entry) return std::optional<RankRow>();
    auto rank = IndexedRank(rankId, **entry);
    if (!rank) return db_->OwnRank(rankId, ownerInDate);
    auto account = db_->FindAccount(ownerInDate);
    if (!account) return account.error();
    std::optional<std::string> nickname = *account ? (*account)->nickname : std::nullopt;
    return std::optional<RankRow>(RankRow{*rank + 1, (*entry)->score, nickname, ownerInDate});
  }

  // Pages from the top and the rank at a score walk the database's (score, reached) index
  // from its start or from one seek, which stays fast at any size; they go to the database.
  Result<RankPage> ListRanks(const std::string& rankId, int limit, long long offset) override {
    return db_->ListRanks(rankId, limit, offset);
  }
  Result<std::optional<RankRow>> RankAtOrBelow(const std::string& rankId, std::int64_t score) override {
    return db_->RankAtOrBelow(rankId, score);
  }
  Result<std::optional<RankEntry>> FindRankEntry(const std::string& rankId, const std::string& ownerInDate) override {
    return db_->FindRankEntry(rankId, ownerInDate);
  }
  Result<std::vector<RankEntry>> RankEntriesAfter(const std::string& rankId, const std::string& afterOwner,
                                                  int limit) override {
    return db_->RankEntriesAfter(rankId, afterOwner, limit);
  }

  Result<WriteOutcome> RemoveRankScore(const std::string& rankId, const std::string& ownerInDate) override {
    auto removed = db_->RemoveRankScore(rankId, ownerInDate);
    if (!removed || *removed != WriteOutcome::Done) return removed;
    Remember(rankId);
    auto reply = redis_.Eval(kRemoveScript, {"2", Key(rankId, "set"), Key(rankId, "owners"), ownerInDate});
    if (!reply) missedWrites_ = true;  // rebuilt from the database once Redis is back
    return removed;
  }

  std::vector<Probe> ProbeServices() override {
    std::vector<Probe> probes = db_->ProbeServices();
    auto start = std::chrono::steady_clock::now();
    auto pong = redis_.Command({"PING"});
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    probes.push_back(Probe{"redis", pong.has_value(), took.count()});
    return probes;
  }

  // --- everything else is the database's ---

  ConnectionUse Connections() override { return db_->Connections(); }
  SqlRunner& Sql() override { return db_->Sql(); }
  Result<std::optional<TokenOwner>> OwnerOfAccessToken(const std::string& accessHash, Time now) override {
    return db_->OwnerOfAccessToken(accessHash, now);
  }

  Result<std::optional<TokenOwner>> OwnerWithScoreHistory(const std::string& accessHash, Time now,
                                                          const std::string& rankId,
                                                          std::optional<ScoreHistory>* history) override {
    return db_->OwnerWithScoreHistory(accessHash, now, rankId, history);
  }

  Result<Account> FindOrCreateGuest(const std::string& guestHash, const std::string& newInDate, Time now) override {
    return db_->FindOrCreateGuest(guestHash, newInDate, now);
  }
  Result<Account> FindOrCreateFederated(const std::string& federationId, const std::string& newInDate,
                                        Time now) override {
    return db_->FindOrCreateFederated(federationId, newInDate, now);
  }
  Result<std::optional<Account>> FindAccount(const std::string& inDate) override { return db_->FindAccount(inDate); }
  Result<WriteOutcome> LinkFederation(const std::string& inDate, const std::string& federationId) override {
    return db_->LinkFederation(inDate, federationId);
  }
  Result<bool> IsNicknameTaken(const std::string& folded, const std::string& exceptInDate) override {
    return db_->IsNicknameTaken(folded, exceptInDate);
  }
  Result<WriteOutcome> SetNickname(const std::string& inDate, const std::string& nickname,
                                   const std::string& folded) override {
    return db_->SetNickname(inDate, nickname, folded);
  }
  Status CreateSession(const Session& session, Time now, const SessionUpkeep& upkeep) override {
    return db_->CreateSession(session, now, upkeep);
  }
  Result<std::optional<std::string>> AccountOfAccessToken(const std::string& accessHash, Time now) override {
    return db_->AccountOfAccessToken(accessHash, now);
  }
  Result<std::optional<std::string>> RotateSession(const std::string& refreshHash, Time now,
                                                   const Session& next) override {
    return db_->RotateSession(refreshHash, now, next);
  }
  Result<WriteOutcome> InsertRow(const std::string& table, const Row& row, Time now) override {
    return db_->InsertRow(table, row, now);
  }
  Result<std::vector<Row>> ReadOwnRows(const std::string& table, const std::string& ownerInDate) override {
    return db_->ReadOwnRows(table, ownerInDate);
  }
  Result<WriteOutcome> UpdateRow(const std::string& table, const std::string& rowInDate, const std::string& ownerInDate,
                                 const Columns& columns, Time now) override {
    return db_->UpdateRow(table, rowInDate, ownerInDate, columns, now);
  }
  Result<WriteOutcome> RecordReceiptOrder(const std::string& orderId, const std::string& ownerInDate,
                                          const std::string& productId, Time now) override {
    return db_->RecordReceiptOrder(orderId, ownerInDate, productId, now);
  }
  Result<std::optional<ReceiptOrder>> FindReceiptOrder(const std::string& orderId) override {
    return db_->FindReceiptOrder(orderId);
  }
  Result<std::optional<ScoreHistory>> FindScoreHistory(const std::string& rankId,
                                                       const std::string& ownerInDate) override {
    return db_->FindScoreHistory(rankId, ownerInDate);
  }
  Status SeedAccounts(const std::string& rankId, size_t count, const std::function<SeedAccount(size_t)>& account,
                      Time now) override {
    Remember(rankId);
    return db_->SeedAccounts(rankId, count, account, now);  // the next own rank finds the index not ready
  }

 private:
  std::string Key(const std::string& rankId, const char* part) const { return prefix_ + "rank:" + rankId + ":" + part; }

  void Remember(const std::string& rankId) {
    std::lock_guard lock(rankIdsMutex_);
    rankIds_.insert(rankId);
  }

  // The raise script's key count, keys and arguments for one entry.
  std::vector<std::string> RaiseArguments(const std::string& rankId, const RankEntry& entry) const {
    return {"2",          Key(rankId, "set"), Key(rankId, "owners"), entry.ownerInDate, std::to_string(entry.score),
            Member(entry)};
  }

  bool Index(const std::string& rankId, const RankEntry& entry) {
    return redis_.Eval(kRaiseScript, RaiseArguments(rankId, entry)).has_value();
  }

  // The 0-based rank from the index; nullopt when Redis is away or the index not ready (which
  // starts a rebuild).
  std::optional<long long> IndexedRank(const std::string& rankId, const RankEntry& entry) {
    auto reply = redis_.Eval(kOwnRankScript, {"3", Key(rankId, "set"), Key(rankId, "owners"), Key(rankId, "ready"),
                                              entry.ownerInDate, std::to_string(entry.score), Member(entry)});
    if (!reply || (*reply)->type != REDIS_REPLY_INTEGER) return std::nullopt;
    if ((*reply)->integer < 0) {
      StartRebuild(rankId);
      return std::nullopt;
    }
    return (*reply)->integer;
  }

  // One rebuild at a time in this process, and across servers one at a time per rank table
  // (a lock key with an expiry, so a server killed mid-way does not block the next).
  void StartRebuild(const std::string& rankId) {
    if (rebuilding_.exchange(true)) return;
    std::lock_guard lock(rebuilderMutex_);
    if (rebuilder_.joinable()) rebuilder_.join();  // the last rebuild, finished
    rebuilder_ = std::thread([this, rankId] {
      auto locked = redis_.Command({"SET", Key(rankId, "rebuilding"), "1", "NX", "EX", kRebuildLockSeconds});
      if (locked && (*locked)->type == REDIS_REPLY_STATUS) {
        if (Rebuild(rankId)) {
          redis_.Command({"SET", Key(rankId, "ready"), "1"});
        }
        redis_.Command({"DEL", Key(rankId, "rebuilding")});
      }
      rebuilding_ = false;
    });
  }

  // Every entry of the database into the index, page by page. Entries written meanwhile go
  // in through the same better-only script, so the order of the two does not matter.
  bool Rebuild(const std::string& rankId) {
    std::string after;
    for (;;) {
      auto page = db_->RankEntriesAfter(rankId, after, kRebuildPage);
      if (!page) return false;
      if (page->empty()) return true;
      std::vector<std::vector<std::string>> commands;
      // The script's text: a pipeline cannot send it again after a NOSCRIPT mid-way.
      for (const RankEntry& entry : *page) {
        std::vector<std::string> command{"EVAL", kRaiseScript.text};
        auto arguments = RaiseArguments(rankId, entry);
        command.insert(command.end(), arguments.begin(), arguments.end());
        commands.push_back(std::move(command));
      }
      if (!redis_.Pipeline(commands)) return false;
      after = page->back().ownerInDate;
    }
  }

  std::unique_ptr<Storage> db_;
  RedisPool redis_;
  std::string prefix_;
  std::atomic<bool> missedWrites_ = false;
  std::atomic<bool> rebuilding_ = false;
  std::mutex rebuilderMutex_;
  std::thread rebuilder_;
  std::mutex rankIdsMutex_;
  std::set<std::string> rankIds_;
};

}  // namespace

std::unique_ptr<Storage> WithRedisRankIndex(std::unique_ptr<Storage> database, const std::string& redisUrl,
                                            const std::string& keyPrefix) {
  return std::make_unique<RedisRankedStorage>(std::move(database), redisUrl, keyPrefix);
}

}  // namespace backend::storage
