/*
 * Keeps accounts, sessions, game rows, rankings and receipts in one SQLite database, and runs the
 * operators' plain SQL on the same connections. Changes pass through Write, which lets one body at
 * a time use the single writer connection; lookups pass through Read, which borrows a pooled
 * connection. Both wrap their body in a transaction and roll it back when the body returns an
 * error. The static helpers take the Connection of the caller's body, so their statements join its
 * transaction. Rank totals and bucket counts are stored beside the scores and must change in the
 * same transaction. Opening brings the schema up to date before the storage is handed out.
 */
#include "backend/storage/sqlite_storage.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>

#include "backend/storage/connection_pool.h"
#include "backend/storage/sqlite_connection.h"

namespace backend::storage {

// The generated entries are included straight into the array initialiser, so their order here is
// the order in which Migrate applies them.
const std::vector<Migration>& SqliteMigrations() {
  // Generated from sqlite_migrations/*.sql at build time: {file name, SQL text}, in order.
  static const std::pair<const char*, const char*> kFiles[] = {
#include "backend/sqlite_migrations.inc"
  };
  // A function-local static is built once, on the first call, even when several threads arrive
  // together; callers may keep the reference for the life of the program.
  static const std::vector<Migration> migrations = MigrationsOf(kFiles, std::size(kFiles));
  return migrations;
}

// The version is the number at the head of the file name: atoi stops at the first character that
// is not a digit, so 002_rank_buckets.sql gives 2. A name without leading digits gives 0, which
// Migrate takes as already applied and skips.
std::vector<Migration> MigrationsOf(const std::pair<const char*, const char*>* files, size_t count) {
  std::vector<Migration> list;
  for (size_t i = 0; i < count; ++i)
    list.push_back(Migration{std::atoi(files[i].first), files[i].first, files[i].second});
  return list;
}

namespace {

// Evaluates the expression once and, when it failed, returns its error from the nearest function.
// Inside a lambda that is the lambda alone, so in a Write or Read body the error reaches the
// transaction code and causes the rollback. It also takes a Result, whose value is dropped.
#define BACKEND_TRY(expression) \
  if (auto status_ = (expression); !status_) return status_.error();

// Declares two names in the current scope: name_prepared, which holds the borrowed statement, and
// name, a reference to it. The statement is reset when that scope ends, so what it selected must
// be read before then. As it expands to several statements, it cannot stand as the body of an if
// without braces.
#define BACKEND_PREPARE(name, connection, sql)          \
  auto name##_prepared = (connection).Prepare(sql);     \
  if (!name##_prepared) return name##_prepared.error(); \
  Statement& name = *name##_prepared;

// Takes the tick count without a conversion, so it relies on Time counting in microseconds. Each
// time column is written through here, and FromMicros is the way back.
std::int64_t Micros(Time time) { return time.time_since_epoch().count(); }
Time FromMicros(std::int64_t micros) { return Time(std::chrono::microseconds(micros)); }

// Expects the columns in_date, nickname, federation_id, guest_hash in that order, so the SELECTs
// that feed it must keep it. An account counts as a guest only while it has a guest hash and no
// federation id: once LinkFederation has filled in the id, the same row reads as guest = false
// though its hash is still there.
Account ReadAccount(const Statement& row) {
  Account account;
  account.inDate = row.Text(0);
  account.nickname = row.OptionalText(1);
  account.federationId = row.OptionalText(2);
  account.guest = !account.federationId && row.OptionalText(3).has_value();
  return account;
}

// Connections for readers, beside the one writer.
constexpr size_t kMaxReaders = 16;

// The operators' plain SQL on one connection: every row of a statement, as text.
class SqliteSession : public SqlSession {
 public:
  // Borrows the connection of the surrounding Write or Read body, so a session must not be kept
  // after that body returns.
  explicit SqliteSession(Connection& db) : db_(db) {}
  Result<std::vector<SqlRow>> Query(const char* sql, const std::vector<SqlValue>& params) override {
    // The connection keeps each distinct SQL text as a prepared statement until it closes. Texts
    // should therefore be fixed, with the varying parts passed in params; building values into the
    // text would add a cached statement for each value.
    auto prepared = db_.Prepare(sql);
    if (!prepared) return prepared.error();
    Statement& statement = *prepared;
    for (size_t i = 0; i < params.size(); ++i) {
      // SQLite numbers parameters from 1 while the vector counts from 0, so params[0] goes to $1.
      // This fits only when the text first mentions its parameters in the order $1, $2 and so on.
      int index = static_cast<int>(i + 1);
      if (const auto* number = std::get_if<std::int64_t>(&params[i])) {
        statement.Bind(index, *number);
      } else if (const auto* text = std::get_if<std::string>(&params[i])) {
        statement.Bind(index, *text);
      } else {
        statement.BindNull(index);
      }
    }
    // The rows are copied out as text and gathered whole in memory, so they outlive the statement.
    // A statement that yields no rows, such as a plain UPDATE, returns an empty list rather than
    // an error.
    std::vector<SqlRow> rows;
    for (;;) {
      auto next = statement.Step();
      if (!next) return next.error();
      if (!*next) return rows;
      SqlRow row;
      for (int column = 0; column < statement.ColumnCount(); ++column) row.push_back(statement.OptionalText(column));
      rows.push_back(std::move(row));
    }
  }

 private:
  Connection& db_;
};

// One object is both the storage and the runner that Sql() hands out, so operators' statements
// take the same writer lock and the same reader pool as the service's own calls.
class SqliteStorage : public Storage, public SqlRunner {
 public:
  // The writer connection is not opened here. Open must succeed before any other method is called,
  // which OpenSqliteStorage sees to.
  explicit SqliteStorage(const std::string& path) : path_(path), readers_(path, kMaxReaders) {}

  // The writer comes first because it creates a missing file, and the migrations then run on that
  // connection.
  Status Open() {
    BACKEND_TRY(writer_.Open(path_));
    return Migrate();
  }

  // --- accounts ---

  Result<Account> FindOrCreateGuest(const std::string& guestHash, const std::string& newInDate, Time now) override {
    // The fresh account mirrors what the INSERT stores: no nickname, no federation id, guest.
    // FindOrCreate returns it without reading the row back, so the two must be kept in step.
    return FindOrCreate("SELECT in_date, nickname, federation_id, guest_hash FROM accounts WHERE guest_hash = ?",
                        "INSERT INTO accounts (in_date, guest_hash, created_at) VALUES (?, ?, ?)", guestHash,
                        Account{newInDate, std::nullopt, std::nullopt, true}, now);
  }

  Result<Account> FindOrCreateFederated(const std::string& federationId, const std::string& newInDate,
                                        Time now) override {
    return FindOrCreate("SELECT in_date, nickname, federation_id, guest_hash FROM accounts WHERE federation_id = ?",
                        "INSERT INTO accounts (in_date, federation_id, created_at) VALUES (?, ?, ?)", federationId,
                        Account{newInDate, std::nullopt, federationId, false}, now);
  }

  // An unknown in-date is a success holding an empty optional; an error means the database failed.
  Result<std::optional<Account>> FindAccount(const std::string& inDate) override {
    return Read([&](Connection& db) { return FindAccountIn(db, inDate); });
  }

  // The checks and the update share one write transaction, so no other writer can take the
  // federation id in between. Outcomes such as NotFound or Duplicate are successful results to
  // Write, which then commits a transaction that changed nothing.
  Result<WriteOutcome> LinkFederation(const std::string& inDate, const std::string& federationId) override {
    return Write([&](Connection& db) -> Result<WriteOutcome> {
      auto account = FindAccountIn(db, inDate);
      if (!account) return account.error();
      if (!*account) return WriteOutcome::NotFound;
      // Linking the same id again answers Done, so a repeated request does no harm. An account
      // already linked to another id is left as it is and answers Conflict.
      if ((*account)->federationId) {
        return *(*account)->federationId == federationId ? WriteOutcome::Done : WriteOutcome::Conflict;
      }
      // The account itself has no federation id at this point, so a row found here belongs to
      // someone else.
      BACKEND_PREPARE(holder, db, "SELECT 1 FROM accounts WHERE federation_id = ?");
      holder.Bind(1, federationId);
      auto held = holder.Step();
      if (!held) return held.error();
      if (*held) return WriteOutcome::Duplicate;
      BACKEND_PREPARE(link, db, "UPDATE accounts SET federation_id = ? WHERE in_date = ?");
      BACKEND_TRY(link.Bind(1, federationId).Bind(2, inDate).Run());
      return WriteOutcome::Done;
    });
  }

  // The answer holds only for the moment of the read; SetNickname repeats the check inside its own
  // write transaction, and that one decides.
  Result<bool> IsNicknameTaken(const std::string& folded, const std::string& exceptInDate) override {
    return Read([&](Connection& db) { return NicknameTakenIn(db, folded, exceptInDate); });
  }

  Result<WriteOutcome> SetNickname(const std::string& inDate, const std::string& nickname,
                                   const std::string& folded) override {
    return Write([&](Connection& db) -> Result<WriteOutcome> {
      auto account = FindAccountIn(db, inDate);
      if (!account) return account.error();
      if (!*account) return WriteOutcome::NotFound;
      // The account's own row is left out of the check, so a player may set the same name again or
      // change only what folding removes.
      auto taken = NicknameTakenIn(db, folded, inDate);
      if (!taken) return taken.error();
      if (*taken) return WriteOutcome::Duplicate;
      BACKEND_PREPARE(update, db, "UPDATE accounts SET nickname = ?, nickname_folded = ? WHERE in_date = ?");
      BACKEND_TRY(update.Bind(1, nickname).Bind(2, folded).Bind(3, inDate).Run());
      return WriteOutcome::Done;
    });
  }

  // --- sessions ---

  Status CreateSession(const Session& session, Time now, const SessionUpkeep& upkeep) override {
    // Clean-up, insert and pruning commit together: if one of them fails, the new session is not
    // stored either.
    return Write([&](Connection& db) -> Status {
      // At most expiredToRemove sessions go per call, longest expired first, so a large backlog is
      // worked off over many logins instead of holding the writer for long. The test
      // refresh_expires <= now is the exact opposite of the one in RotateSession, so a session
      // that can still be renewed is not removed here.
      if (upkeep.expiredToRemove > 0) {
        BACKEND_PREPARE(forget, db,
                        "DELETE FROM sessions WHERE id IN (SELECT id FROM sessions WHERE refresh_expires <= ? "
                        "ORDER BY refresh_expires LIMIT ?)");
        BACKEND_TRY(forget.Bind(1, Micros(now)).Bind(2, static_cast<std::int64_t>(upkeep.expiredToRemove)).Run());
      }
      BACKEND_PREPARE(insert, db,
                      "INSERT INTO sessions (account_in_date, access_hash, access_expires, refresh_hash, "
                      "refresh_expires) VALUES (?, ?, ?, ?, ?)");
      insert.Bind(1, session.accountInDate).Bind(2, session.accessHash).Bind(3, Micros(session.accessExpires));
      insert.Bind(4, session.refreshHash).Bind(5, Micros(session.refreshExpires));
      BACKEND_TRY(insert.Run());
      // Zero or less means no limit on sessions per account.
      if (upkeep.keepPerAccount <= 0) return Ok();
      // The sessions refreshed longest ago go first; the new one is the last to go.
      BACKEND_PREPARE(prune, db,
                      "DELETE FROM sessions WHERE id IN (SELECT id FROM sessions WHERE account_in_date = ? "
                      "ORDER BY refresh_expires DESC, id DESC LIMIT -1 OFFSET ?)");
      // The sessions are sorted latest expiry first, OFFSET skips those to keep, and LIMIT -1,
      // which SQLite reads as no limit, takes the rest. With keepPerAccount 3 and five sessions,
      // the two that expire soonest are deleted.
      return prune.Bind(1, session.accountInDate).Bind(2, static_cast<std::int64_t>(upkeep.keepPerAccount)).Run();
    });
  }

  // The comparison is strict: a token that expires exactly at now is already refused. An unknown
  // token and an expired one both give an empty optional.
  Result<std::optional<std::string>> AccountOfAccessToken(const std::string& accessHash, Time now) override {
    return Read([&](Connection& db) -> Result<std::optional<std::string>> {
      BACKEND_PREPARE(find, db, "SELECT account_in_date FROM sessions WHERE access_hash = ? AND access_expires > ?");
      find.Bind(1, accessHash).Bind(2, Micros(now));
      auto found = find.Step();
      if (!found) return found.error();
      if (!*found) return std::optional<std::string>();
      return std::optional<std::string>(find.Text(0));
    });
  }

  Result<std::optional<std::string>> RotateSession(const std::string& refreshHash, Time now,
                                                   const Session& next) override {
    return Write([&](Connection& db) -> Result<std::optional<std::string>> {
      // One statement. The token renewed with becomes the previous one; the previous one stays
      // good until the pair it was renewed to is used, so a renewal whose answer never reached
      // the game can be made again (it replaces the pair the game never saw).
      BACKEND_PREPARE(rotate, db,
                      "UPDATE sessions SET previous_refresh_hash = CASE WHEN refresh_hash = ?5 THEN refresh_hash "
                      "ELSE previous_refresh_hash END, access_hash = ?1, access_expires = ?2, refresh_hash = ?3, "
                      "refresh_expires = ?4 WHERE (refresh_hash = ?5 OR previous_refresh_hash = ?5) "
                      "AND refresh_expires > ?6 RETURNING account_in_date");
      // The right-hand sides of an UPDATE see the row as it was before. Renewing with R1 stores
      // previous = R1 and current = R2. If that answer is lost, renewing with R1 again matches the
      // previous hash, leaves it at R1 and replaces R2 by R3. Renewing with R3 then makes R3 the
      // previous one, and R1 no longer matches. The old access hash is overwritten each time, so
      // the old access token stops working at once.
      rotate.Bind(1, next.accessHash).Bind(2, Micros(next.accessExpires)).Bind(3, next.refreshHash);
      rotate.Bind(4, Micros(next.refreshExpires)).Bind(5, refreshHash).Bind(6, Micros(now));
      auto rotated = rotate.Step();
      if (!rotated) return rotated.error();
      if (!*rotated) return std::optional<std::string>();
      // Copied out before the next step, since a row's column values are gone once the statement
      // moves on.
      std::string account = rotate.Text(0);
      BACKEND_TRY(rotate.Step());  // finish the statement
      return std::optional<std::string>(account);
    });
  }

  // Finds the session as AccountOfAccessToken does and fetches the ban in the same query. The LEFT
  // JOIN keeps sessions of accounts without a ban, whose reason then comes back empty.
  Result<std::optional<TokenOwner>> OwnerOfAccessToken(const std::string& accessHash, Time now) override {
    return Read([&](Connection& db) -> Result<std::optional<TokenOwner>> {
      BACKEND_PREPARE(find, db,
                      "SELECT s.account_in_date, b.reason FROM sessions s "
                      "LEFT JOIN account_bans b ON b.account_in_date = s.account_in_date "
                      "WHERE s.access_hash = ? AND s.access_expires > ?");
      find.Bind(1, accessHash).Bind(2, Micros(now));
      auto found = find.Step();
      if (!found) return found.error();
      if (!*found) return std::optional<TokenOwner>();
      return std::optional<TokenOwner>(TokenOwner{find.Text(0), find.OptionalText(1)});
    });
  }

  // --- game-data rows ---

  Result<WriteOutcome> InsertRow(const std::string& table, const Row& row, Time now) override {
    // An owner has at most one row in each table. The check holds until the insert because both
    // run under the writer's transaction, and a failure while storing the columns takes the new
    // row back with it.
    return Write([&](Connection& db) -> Result<WriteOutcome> {
      BACKEND_PREPARE(existing, db, "SELECT 1 FROM game_rows WHERE table_name = ? AND owner_in_date = ?");
      existing.Bind(1, table).Bind(2, row.ownerInDate);
      auto found = existing.Step();
      if (!found) return found.error();
      if (*found) return WriteOutcome::Duplicate;
      BACKEND_PREPARE(insert, db,
                      "INSERT INTO game_rows (in_date, table_name, owner_in_date, created_at, updated_at) "
                      "VALUES (?, ?, ?, ?, ?)");
      insert.Bind(1, row.inDate).Bind(2, table).Bind(3, row.ownerInDate).Bind(4, Micros(now)).Bind(5, Micros(now));
      BACKEND_TRY(insert.Run());
      BACKEND_TRY(SetColumns(db, row.inDate, row.columns, false));
      return WriteOutcome::Done;
    });
  }

  Result<std::vector<Row>> ReadOwnRows(const std::string& table, const std::string& ownerInDate) override {
    return Read([&](Connection& db) -> Result<std::vector<Row>> {
      BACKEND_PREPARE(select, db,
                      "SELECT r.in_date, c.name, c.value FROM game_rows r "
                      "LEFT JOIN game_row_columns c ON c.row_in_date = r.in_date "
                      "WHERE r.table_name = ? AND r.owner_in_date = ? ORDER BY r.in_date, c.name");
      select.Bind(1, table).Bind(2, ownerInDate);
      // A game row arrives as one result row per column. Sorting by in_date keeps those together,
      // so comparing with the last row collected is enough to group them: (A, gold), (A, rich),
      // (B, gold) becomes two rows, the first with two columns.
      std::vector<Row> rows;
      for (;;) {
        auto next = select.Step();
        if (!next) return next.error();
        if (!*next) break;
        std::string inDate = select.Text(0);
        if (rows.empty() || rows.back().inDate != inDate) rows.push_back(Row{inDate, ownerInDate, {}});
        // A game row without columns still arrives once through the LEFT JOIN, with a NULL name,
        // and is returned with an empty column map.
        if (auto name = select.OptionalText(1)) rows.back().columns[*name] = static_cast<std::int32_t>(select.Int(2));
      }
      return rows;
    });
  }

  Result<WriteOutcome> UpdateRow(const std::string& table, const std::string& rowInDate, const std::string& ownerInDate,
                                 const Columns& columns, Time now) override {
    return Write([&](Connection& db) -> Result<WriteOutcome> {
      auto owned = CheckOwner(db, table, rowInDate, ownerInDate);
      // Passes on both a database error and a refusal (NotFound or Forbidden) before anything is
      // written.
      if (!owned || *owned != WriteOutcome::Done) return owned;
      // Only the columns named are written; the row's other columns keep their values.
      BACKEND_TRY(SetColumns(db, rowInDate, columns, false));
      BACKEND_PREPARE(touch, db, "UPDATE game_rows SET updated_at = ? WHERE in_date = ?");
      BACKEND_TRY(touch.Bind(1, Micros(now)).Bind(2, rowInDate).Run());
      return WriteOutcome::Done;
    });
  }

  // --- rank tables ---

  Result<WriteOutcome> RaiseRankScore(const std::string& rankId, const std::string& table, const std::string& rowInDate,
                                      const std::string& ownerInDate, const std::string& column, std::int32_t score,
                                      Time now, std::optional<RankEntry>* raisedEntry) override {
    // The entry as the raise left it, for an outside rank index.
    const auto handOver = [&](Connection& db) -> Status {
      // Runs after the score is stored, so it reads the new reached_order. The caller's entry is
      // filled before the commit, so it counts only if the whole call succeeds. It is left
      // untouched when the score did not rise, and a null pointer skips the lookup.
      if (!raisedEntry) return Ok();
      BACKEND_PREPARE(entry, db, "SELECT reached_order FROM rank_scores WHERE rank_id = ? AND owner_in_date = ?");
      entry.Bind(1, rankId).Bind(2, ownerInDate);
      auto found = entry.Step();
      if (!found) return found.error();
      if (*found) *raisedEntry = RankEntry{ownerInDate, score, entry.Int(0)};
      return Ok();
    };
    return Write([&](Connection& db) -> Result<WriteOutcome> {
      auto owned = CheckOwner(db, table, rowInDate, ownerInDate);
      if (!owned || *owned != WriteOutcome::Done) return owned;
      // The game row's column is raised independently of the ranking, with the larger value kept.
      // It is written even when the rank entry below stays as it is, since that path returns Done
      // and is committed.
      BACKEND_TRY(SetColumns(db, rowInDate, Columns{{column, score}}, true));
      BACKEND_PREPARE(current, db, "SELECT score FROM rank_scores WHERE rank_id = ? AND owner_in_date = ?");
      current.Bind(1, rankId).Bind(2, ownerInDate);
      auto ranked = current.Step();
      if (!ranked) return ranked.error();
      if (*ranked) {
        std::int64_t old = current.Int(0);
        // Only a higher score moves: a lower or equal post keeps the best and the time it was reached.
        if (old >= score) return WriteOutcome::Done;
        // reached_order is one more than the largest in the whole table, across all rank ids, so
        // the latest raise sorts behind equal scores reached earlier. The single writer keeps two
        // raises from drawing the same number.
        BACKEND_PREPARE(raise, db,
                        "UPDATE rank_scores SET score = ?, reached_at = ?, "
                        "reached_order = (SELECT COALESCE(MAX(reached_order), 0) + 1 FROM rank_scores) "
                        "WHERE rank_id = ? AND owner_in_date = ? AND score < ?");
        BACKEND_TRY(
            raise.Bind(1, score).Bind(2, Micros(now)).Bind(3, rankId).Bind(4, ownerInDate).Bind(5, score).Run());
        // Moves the entry from its old bucket to the new one. Going from 1000 to 1500 takes one
        // from bucket 0 and adds one to bucket 1; within a bucket the two changes cancel out. The
        // total stays the same, as the owner was already ranked.
        BACKEND_TRY(CountInBucket(db, rankId, old, -1));
        BACKEND_TRY(CountInBucket(db, rankId, score, +1));
        BACKEND_TRY(handOver(db));
        return WriteOutcome::Done;
      }
      BACKEND_PREPARE(first, db,
                      "INSERT INTO rank_scores (rank_id, owner_in_date, score, reached_at, reached_order) "
                      "VALUES (?, ?, ?, ?, (SELECT COALESCE(MAX(reached_order), 0) + 1 FROM rank_scores))");
      BACKEND_TRY(first.Bind(1, rankId).Bind(2, ownerInDate).Bind(3, score).Bind(4, Micros(now)).Run());
      // A first score adds to both the total and its bucket; RemoveRankScore undoes exactly these
      // two counts.
      BACKEND_TRY(CountRanked(db, rankId, 1));
      BACKEND_TRY(CountInBucket(db, rankId, score, +1));
      BACKEND_TRY(handOver(db));
      return WriteOutcome::Done;
    });
  }

  Result<RankPage> ListRanks(const std::string& rankId, int limit, long long offset) override {
    return Read([&](Connection& db) -> Result<RankPage> {
      // The total and the page come from one read transaction, so they describe the same state of
      // the ranking. A rank id with no count row keeps the page's initial total.
      RankPage page;
      BACKEND_PREPARE(count, db, "SELECT total FROM rank_counts WHERE rank_id = ?");
      count.Bind(1, rankId);
      auto counted = count.Step();
      if (!counted) return counted.error();
      if (*counted) page.totalCount = count.Int(0);
      BACKEND_PREPARE(list, db,
                      "SELECT s.score, a.nickname, s.owner_in_date FROM rank_scores s "
                      "JOIN accounts a ON a.in_date = s.owner_in_date WHERE s.rank_id = ? "
                      "ORDER BY s.score DESC, s.reached_order LIMIT ? OFFSET ?");
      list.Bind(1, rankId).Bind(2, static_cast<std::int64_t>(limit)).Bind(3, static_cast<std::int64_t>(offset));
      // Ranks are counted from the position in the sorted list: offset 20 gives the first row rank
      // 21. The order, score descending and then reached_order, is the one RankedRow counts by, so
      // both give a player the same rank.
      for (long long rank = offset + 1;; ++rank) {
        auto next = list.Step();
        if (!next) return next.error();
        if (!*next) break;
        page.rows.push_back(RankRow{rank, list.Int(0), list.OptionalText(1), list.Text(2)});
      }
      return page;
    });
  }

  Result<std::optional<RankRow>> OwnRank(const std::string& rankId, const std::string& ownerInDate) override {
    return Read([&](Connection& db) -> Result<std::optional<RankRow>> {
      BACKEND_PREPARE(own, db,
                      "SELECT s.score, s.reached_order, a.nickname, s.owner_in_date FROM rank_scores s "
                      "JOIN accounts a ON a.in_date = s.owner_in_date WHERE s.rank_id = ? AND s.owner_in_date = ?");
      // RankedRow does the first step itself, so the statement is passed on bound but not yet run.
      own.Bind(1, rankId).Bind(2, ownerInDate);
      return RankedRow(db, own, rankId);
    });
  }

  Result<std::optional<RankRow>> RankAtOrBelow(const std::string& rankId, std::int64_t score) override {
    return Read([&](Connection& db) -> Result<std::optional<RankRow>> {
      BACKEND_PREPARE(below, db,
                      "SELECT s.score, s.reached_order, a.nickname, s.owner_in_date FROM rank_scores s "
                      "JOIN accounts a ON a.in_date = s.owner_in_date WHERE s.rank_id = ? AND s.score <= ? "
                      "ORDER BY s.score DESC, s.reached_order LIMIT 1");
      // Picks the highest score that does not exceed the given one, and among equals the one
      // reached first. With scores 900, 700, 700 and a query for 800, the earlier of the two 700s
      // is returned, with its rank in the whole ranking.
      below.Bind(1, rankId).Bind(2, score);
      return RankedRow(db, below, rankId);
    });
  }

  Result<std::optional<RankEntry>> FindRankEntry(const std::string& rankId, const std::string& ownerInDate) override {
    return Read([&](Connection& db) -> Result<std::optional<RankEntry>> {
      BACKEND_PREPARE(find, db,
                      "SELECT owner_in_date, score, reached_order FROM rank_scores "
                      "WHERE rank_id = ? AND owner_in_date = ?");
      find.Bind(1, rankId).Bind(2, ownerInDate);
      auto found = find.Step();
      if (!found) return found.error();
      if (!*found) return std::optional<RankEntry>();
      return std::optional<RankEntry>(RankEntry{find.Text(0), find.Int(1), find.Int(2)});
    });
  }

  Result<std::vector<RankEntry>> RankEntriesAfter(const std::string& rankId, const std::string& afterOwner,
                                                  int limit) override {
    return Read([&](Connection& db) -> Result<std::vector<RankEntry>> {
      BACKEND_PREPARE(page, db,
                      "SELECT owner_in_date, score, reached_order FROM rank_scores "
                      "WHERE rank_id = ? AND owner_in_date > ? ORDER BY owner_in_date LIMIT ?");
      // Pages by key instead of by offset: the caller passes the last owner of one page to get the
      // next. Entries added or removed between calls therefore do not shift the others, and a page
      // shorter than a positive limit is the last.
      page.Bind(1, rankId).Bind(2, afterOwner).Bind(3, static_cast<std::int64_t>(limit));
      std::vector<RankEntry> entries;
      for (;;) {
        auto next = page.Step();
        if (!next) return next.error();
        if (!*next) break;
        entries.push_back(RankEntry{page.Text(0), page.Int(1), page.Int(2)});
      }
      return entries;
    });
  }

  Result<WriteOutcome> RemoveRankScore(const std::string& rankId, const std::string& ownerInDate) override {
    return Write([&](Connection& db) -> Result<WriteOutcome> {
      // RETURNING hands back the deleted score, which is needed to find the bucket to lower.
      BACKEND_PREPARE(remove, db, "DELETE FROM rank_scores WHERE rank_id = ? AND owner_in_date = ? RETURNING score");
      remove.Bind(1, rankId).Bind(2, ownerInDate);
      auto removed = remove.Step();
      if (!removed) return removed.error();
      if (!*removed) return WriteOutcome::NotFound;
      std::int64_t score = remove.Int(0);
      BACKEND_TRY(remove.Step());  // finish the statement
      BACKEND_TRY(CountRanked(db, rankId, -1));
      BACKEND_TRY(CountInBucket(db, rankId, score, -1));
      return WriteOutcome::Done;
    });
  }

  // --- operating the service ---

  std::vector<Probe> ProbeServices() override {
    // The time measured includes the wait for a reader connection, so a busy pool shows up as a
    // slow database. A failure is reported in the probe rather than as an error.
    auto start = std::chrono::steady_clock::now();
    auto answered = Read([](Connection& db) -> Status {
      BACKEND_PREPARE(ping, db, "SELECT 1");
      return ping.Step().ok() ? Ok() : Status(InternalError("The database does not answer."));
    });
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return {Probe{"database", answered.ok(), took.count()}};
  }

  ConnectionUse Connections() override {
    auto readers = readers_.Usage();
    // The writer is counted in beside the pool: 3 readers open, 2 of them lent, and a write under
    // way give 4 open and 3 in use. Writes still waiting for the lock are not counted.
    return ConnectionUse{readers.open + 1, readers.lent + (writeBusy_ ? 1 : 0), readers.max + 1};
  }

  SqlRunner& Sql() override { return *this; }

  Status Write(const std::function<Status(SqlSession&)>& body) override {
    // This call goes to the private template, not back to this method: a lambda taking a
    // Connection& cannot become a function taking a SqlSession&. Read below works in the same way.
    return Write([&](Connection& db) -> Status {
      SqliteSession session(db);
      return body(session);
    });
  }

  Status Read(const std::function<Status(SqlSession&)>& body) override {
    return Read([&](Connection& db) -> Status {
      SqliteSession session(db);
      return body(session);
    });
  }

  // --- receipts ---

  Result<WriteOutcome> RecordReceiptOrder(const std::string& orderId, const std::string& ownerInDate,
                                          const std::string& productId, Time now) override {
    return Write([&](Connection& db) -> Result<WriteOutcome> {
      BACKEND_PREPARE(record, db,
                      "INSERT INTO receipt_orders (order_id, owner_in_date, product_id, recorded_at) "
                      "VALUES (?, ?, ?, ?) ON CONFLICT (order_id) DO NOTHING");
      BACKEND_TRY(record.Bind(1, orderId).Bind(2, ownerInDate).Bind(3, productId).Bind(4, Micros(now)).Run());
      // A conflict on order_id inserts nothing and leaves the change count at 0, which is how a
      // repeated order is told from a new one. The order recorded first keeps its owner and
      // product. The count must be read before another statement changes rows on this connection.
      return db.Changes() > 0 ? WriteOutcome::Done : WriteOutcome::Duplicate;
    });
  }

  Result<std::optional<ReceiptOrder>> FindReceiptOrder(const std::string& orderId) override {
    return Read([&](Connection& db) -> Result<std::optional<ReceiptOrder>> {
      BACKEND_PREPARE(find, db, "SELECT owner_in_date, product_id FROM receipt_orders WHERE order_id = ?");
      find.Bind(1, orderId);
      auto found = find.Step();
      if (!found) return found.error();
      if (!*found) return std::optional<ReceiptOrder>();
      return std::optional<ReceiptOrder>(ReceiptOrder{find.Text(0), find.Text(1)});
    });
  }

  Result<std::optional<ScoreHistory>> FindScoreHistory(const std::string& rankId,
                                                       const std::string& ownerInDate) override {
    // All three lookups share one snapshot. A missing account gives an empty optional; an account
    // without a score or without orders still gives a history, with those parts left at their
    // defaults.
    return Read([&](Connection& db) -> Result<std::optional<ScoreHistory>> {
      BACKEND_PREPARE(account, db, "SELECT created_at FROM accounts WHERE in_date = ?");
      account.Bind(1, ownerInDate);
      auto found = account.Step();
      if (!found) return found.error();
      if (!*found) return std::optional<ScoreHistory>();
      ScoreHistory history;
      history.accountCreated = FromMicros(account.Int(0));
      BACKEND_PREPARE(best, db, "SELECT score, reached_at FROM rank_scores WHERE rank_id = ? AND owner_in_date = ?");
      best.Bind(1, rankId).Bind(2, ownerInDate);
      auto ranked = best.Step();
      if (!ranked) return ranked.error();
      if (*ranked) {
        history.bestScore = best.Int(0);
        history.bestReachedAt = FromMicros(best.Int(1));
      }
      BACKEND_PREPARE(orders, db, "SELECT product_id FROM receipt_orders WHERE owner_in_date = ?");
      orders.Bind(1, ownerInDate);
      while (true) {
        auto next = orders.Step();
        if (!next) return next.error();
        if (!*next) break;
        history.creditedProducts.push_back(orders.Text(0));
      }
      return std::optional<ScoreHistory>(std::move(history));
    });
  }

  // --- bulk ---

  Status SeedAccounts(const std::string& rankId, size_t count, const std::function<SeedAccount(size_t)>& make,
                      Time now) override {
    // Everything is one transaction, so a failure at any account leaves none of them behind. The
    // callback runs while the writer lock is held and must not call a method of this storage that
    // writes.
    return Write([&](Connection& db) -> Status {
      BACKEND_PREPARE(account, db,
                      "INSERT INTO accounts (in_date, nickname, nickname_folded, created_at) VALUES (?, ?, ?, ?)");
      BACKEND_PREPARE(row, db,
                      "INSERT INTO game_rows (in_date, table_name, owner_in_date, created_at, updated_at) "
                      "VALUES (?, 'Leaderboard', ?, ?, ?)");
      BACKEND_PREPARE(column, db, "INSERT INTO game_row_columns (row_in_date, name, value) VALUES (?, 'rich', ?)");
      BACKEND_PREPARE(rank, db,
                      "INSERT INTO rank_scores (rank_id, owner_in_date, score, reached_at, reached_order) "
                      "VALUES (?, ?, ?, ?, (SELECT COALESCE(MAX(reached_order), 0) + 1 FROM rank_scores))");
      for (size_t i = 0; i < count; ++i) {
        const SeedAccount seed = make(i);
        BACKEND_TRY(account.Bind(1, seed.inDate)
                        .Bind(2, seed.nickname)
                        .Bind(3, seed.nicknameFolded)
                        .Bind(4, Micros(now))
                        .Run());
        BACKEND_TRY(row.Bind(1, seed.leaderboardRowInDate)
                        .Bind(2, seed.inDate)
                        .Bind(3, Micros(now))
                        .Bind(4, Micros(now))
                        .Run());
        BACKEND_TRY(column.Bind(1, seed.leaderboardRowInDate).Bind(2, seed.score).Run());
        BACKEND_TRY(rank.Bind(1, rankId).Bind(2, seed.inDate).Bind(3, seed.score).Bind(4, Micros(now)).Run());
        // Each statement is reused at once: clear it for the next account.
        for (Statement* statement : {&account, &row, &column, &rank}) statement->Reset();
      }
      // The total is raised once for the whole batch instead of once per account.
      BACKEND_TRY(CountRanked(db, rankId, static_cast<long long>(count)));
      // The buckets are rebuilt from the stored scores, which include entries from before the
      // batch. The old counts must go first, or the insert would meet rows that already exist.
      BACKEND_PREPARE(forget, db, "DELETE FROM rank_buckets WHERE rank_id = ?");
      BACKEND_TRY(forget.Bind(1, rankId).Run());
      // The shift of 10 is written out in the SQL and must stay equal to kBucketShift; otherwise
      // these counts would not fit the buckets that CountInBucket and RankedRow use.
      BACKEND_PREPARE(recount, db,
                      "INSERT INTO rank_buckets (rank_id, bucket, entries) SELECT rank_id, score >> 10, COUNT(*) "
                      "FROM rank_scores WHERE rank_id = ? GROUP BY score >> 10");
      return recount.Bind(1, rankId).Run();
    });
  }

 private:
  // Runs body in one write transaction on the writer connection; commits when it succeeds.
  template <class Body>
  auto Write(Body&& body) -> decltype(body(std::declval<Connection&>())) {
    // The mutex is not recursive, so a body must not call Write again; shared steps are static
    // helpers on the Connection for that reason. Destruction runs in reverse: roll back if still
    // open, clear the busy flag, then unlock. Clearing the flag after unlocking could wipe out the
    // one the next writer has just set.
    std::lock_guard lock(writeMutex_);
    BusyFlag busy(writeBusy_);
    Transaction transaction(writer_, true);
    BACKEND_TRY(transaction.Begin());
    // The statements a body prepares are local to it and so are reset before COMMIT runs. An error
    // result skips the commit, and the transaction's destructor rolls back.
    auto result = body(writer_);
    if (!result) return result;
    BACKEND_TRY(transaction.Commit());
    return result;
  }

  // Runs body in one read transaction on a pooled reader connection: one snapshot throughout.
  template <class Body>
  auto Read(Body&& body) -> decltype(body(std::declval<Connection&>())) {
    // The lease is declared before the transaction, so the transaction has ended before the lease
    // is destroyed. A body that runs inside Write must not read through here: another connection
    // does not see changes that are not yet committed.
    auto lease = readers_.Borrow();
    if (!lease) return lease.error();
    Connection& db = **lease;
    Transaction transaction(db, false);
    BACKEND_TRY(transaction.Begin());
    auto result = body(db);
    if (!result) return result;
    BACKEND_TRY(transaction.Commit());
    return result;
  }

  Status Migrate() {
    // Has to exist before the first look at the newest version; IF NOT EXISTS lets it run at each
    // start.
    BACKEND_TRY(writer_.Execute(
        "CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY, name TEXT NOT NULL, "
        "applied_at INTEGER NOT NULL)"));
    // The list is in ascending order, so the last entry carries the highest version this program
    // knows.
    int known = SqliteMigrations().empty() ? 0 : SqliteMigrations().back().version;
    for (const Migration& migration : SqliteMigrations()) {
      auto applied = Write([&](Connection& db) -> Status {
        // The version is read again inside each write transaction, so of two processes starting
        // together the second waits for the lock, sees the first one's record and skips that step.
        // With version 2 recorded and migrations 1 to 3, the first two return at once and only 3
        // runs.
        BACKEND_PREPARE(newest, db, "SELECT COALESCE(MAX(version), 0) FROM schema_migrations");
        auto stepped = newest.Step();
        if (!stepped) return stepped.error();
        if (newest.Int(0) > known) {
          std::fprintf(stderr,
                       "backend storage: the database schema (version %lld) is newer than this program's (%d)\n",
                       static_cast<long long>(newest.Int(0)), known);
          return InternalError("The database was written by a newer version of the server.");
        }
        if (newest.Int(0) >= migration.version) return Ok();
        // The change and its record commit together, so a migration that fails halfway is undone
        // and tried again at the next start. As its SQL runs inside this transaction, it must not
        // contain BEGIN or COMMIT of its own.
        BACKEND_TRY(db.Execute(migration.sql));
        BACKEND_PREPARE(record, db, "INSERT INTO schema_migrations (version, name, applied_at) VALUES (?, ?, ?)");
        auto now = SystemClock().Now();
        return record.Bind(1, static_cast<std::int64_t>(migration.version))
            .Bind(2, migration.name)
            .Bind(3, Micros(now))
            .Run();
      });
      BACKEND_TRY(applied);
    }
    return Ok();
  }

  // The account that findSql finds by key, or fresh made by insertSql (in-date, key, time).
  Result<Account> FindOrCreate(const char* findSql, const char* insertSql, const std::string& key, const Account& fresh,
                               Time now) {
    // Even the lookup takes the write transaction: otherwise two first logins with the same key
    // could both find nothing and both insert.
    return Write([&](Connection& db) -> Result<Account> {
      BACKEND_PREPARE(find, db, findSql);
      find.Bind(1, key);
      auto found = find.Step();
      if (!found) return found.error();
      if (*found) return ReadAccount(find);
      BACKEND_PREPARE(insert, db, insertSql);
      BACKEND_TRY(insert.Bind(1, fresh.inDate).Bind(2, key).Bind(3, Micros(now)).Run());
      return fresh;
    });
  }

  static Result<std::optional<Account>> FindAccountIn(Connection& db, const std::string& inDate) {
    BACKEND_PREPARE(find, db, "SELECT in_date, nickname, federation_id, guest_hash FROM accounts WHERE in_date = ?");
    find.Bind(1, inDate);
    auto found = find.Step();
    if (!found) return found.error();
    if (!*found) return std::optional<Account>();
    return std::optional<Account>(ReadAccount(find));
  }

  // The step's own result is the answer: a row means another account holds the folded name.
  // Accounts whose folded name is NULL do not match.
  static Result<bool> NicknameTakenIn(Connection& db, const std::string& folded, const std::string& exceptInDate) {
    BACKEND_PREPARE(find, db, "SELECT 1 FROM accounts WHERE nickname_folded = ? AND in_date <> ?");
    find.Bind(1, folded).Bind(2, exceptInDate);
    return find.Step();
  }

  // Done when the row exists in the table and belongs to the owner.
  static Result<WriteOutcome> CheckOwner(Connection& db, const std::string& table, const std::string& rowInDate,
                                         const std::string& ownerInDate) {
    // A row that exists under another table name counts as NotFound; Forbidden is kept for a row
    // of this table with a different owner. Callers run this in the same transaction as the write
    // it guards.
    BACKEND_PREPARE(owner, db, "SELECT owner_in_date FROM game_rows WHERE in_date = ? AND table_name = ?");
    owner.Bind(1, rowInDate).Bind(2, table);
    auto found = owner.Step();
    if (!found) return found.error();
    if (!*found) return WriteOutcome::NotFound;
    return owner.Text(0) == ownerInDate ? WriteOutcome::Done : WriteOutcome::Forbidden;
  }

  // Writes the columns of a row; with keepBest a column already there keeps the larger value.
  static Status SetColumns(Connection& db, const std::string& rowInDate, const Columns& columns, bool keepBest) {
    // In the upsert, excluded is the value just offered. With 500 stored and 300 offered, keepBest
    // leaves 500 and the other form stores 300. A column not there yet is inserted either way.
    const char* sql = keepBest ? "INSERT INTO game_row_columns (row_in_date, name, value) VALUES (?, ?, ?) "
                                 "ON CONFLICT (row_in_date, name) DO UPDATE SET value = MAX(value, excluded.value)"
                               : "INSERT INTO game_row_columns (row_in_date, name, value) VALUES (?, ?, ?) "
                                 "ON CONFLICT (row_in_date, name) DO UPDATE SET value = excluded.value";
    BACKEND_PREPARE(upsert, db, sql);
    for (const auto& [name, value] : columns) {
      BACKEND_TRY(upsert.Bind(1, rowInDate).Bind(2, name).Bind(3, static_cast<std::int64_t>(value)).Run());
      // SQLite does not accept new bindings on a statement that has run until it is reset, so this
      // is needed before the next column.
      upsert.Reset();
    }
    return Ok();
  }

  // Takes a difference, not a new total: the first call for a rank id creates the row with that
  // value and later calls add to it, with -1 for a removal.
  static Status CountRanked(Connection& db, const std::string& rankId, long long added) {
    BACKEND_PREPARE(count, db,
                    "INSERT INTO rank_counts (rank_id, total) VALUES (?, ?) "
                    "ON CONFLICT (rank_id) DO UPDATE SET total = total + excluded.total");
    return count.Bind(1, rankId).Bind(2, static_cast<std::int64_t>(added)).Run();
  }

  // Adds entries to the count of the score's bucket (score >> kBucketShift).
  static Status CountInBucket(Connection& db, const std::string& rankId, std::int64_t score, long long entries) {
    // A bucket whose entries have all left stays as a row with count 0, which adds nothing to the
    // sums in RankedRow.
    BACKEND_PREPARE(count, db,
                    "INSERT INTO rank_buckets (rank_id, bucket, entries) VALUES (?, ?, ?) "
                    "ON CONFLICT (rank_id, bucket) DO UPDATE SET entries = entries + excluded.entries");
    return count.Bind(1, rankId).Bind(2, score >> kBucketShift).Bind(3, static_cast<std::int64_t>(entries)).Run();
  }

  // The row a statement selected (score, reached_order, nickname, owner) with its rank: one
  // more than the rows above it. Those are the buckets of higher scores, the higher scores of
  // its own bucket, and the equal scores reached earlier.
  static Result<std::optional<RankRow>> RankedRow(Connection& db, Statement& selected, const std::string& rankId) {
    // The selected statement must be bound but not yet stepped, and must return its columns in the
    // order named above. No row gives an empty optional.
    auto found = selected.Step();
    if (!found) return found.error();
    if (!*found) return std::optional<RankRow>();
    RankRow row{0, selected.Int(0), selected.OptionalText(2), selected.Text(3)};
    std::int64_t order = selected.Int(1);
    std::int64_t bucket = row.score >> kBucketShift;
    BACKEND_PREPARE(higherBuckets, db,
                    "SELECT COALESCE(SUM(entries), 0) FROM rank_buckets WHERE rank_id = ? AND bucket > ?");
    higherBuckets.Bind(1, rankId).Bind(2, bucket);
    BACKEND_TRY(higherBuckets.Step());
    BACKEND_PREPARE(higherInBucket, db,
                    "SELECT COUNT(*) FROM rank_scores WHERE rank_id = ? AND score > ? AND score < ?");
    // The upper bound is where the next bucket starts, so only one bucket of scores is scanned.
    // For score 1500 the bucket is 1 and the range is 1501 to 2047, since (1 + 1) << 10 is 2048.
    higherInBucket.Bind(1, rankId).Bind(2, row.score).Bind(3, (bucket + 1) << kBucketShift);
    BACKEND_TRY(higherInBucket.Step());
    BACKEND_PREPARE(earlier, db,
                    "SELECT COUNT(*) FROM rank_scores WHERE rank_id = ? AND score = ? AND reached_order < ?");
    earlier.Bind(1, rankId).Bind(2, row.score).Bind(3, order);
    BACKEND_TRY(earlier.Step());
    // With 12 entries in higher buckets, 3 higher scores in the same bucket and 2 equal scores
    // reached earlier, the rank is 1 + 12 + 3 + 2 = 18. The parts add up correctly only because
    // the caller's transaction gives all the queries one snapshot.
    row.rank = 1 + higherBuckets.Int(0) + higherInBucket.Int(0) + earlier.Int(0);
    return std::optional<RankRow>(row);
  }

  // Scores are counted in buckets of 1024 (002_rank_buckets.sql uses the same shift).
  static constexpr int kBucketShift = 10;

  std::string path_;
  // Set while a write holds the writer connection, for the pool figures.
  struct BusyFlag {
    explicit BusyFlag(std::atomic<bool>& flag) : flag_(flag) { flag_ = true; }
    ~BusyFlag() { flag_ = false; }
    std::atomic<bool>& flag_;
  };

  // Guards writer_, which is opened without SQLite's own locking and so must not be used by two
  // threads at once.
  std::mutex writeMutex_;
  // Atomic because Connections() reads it without taking writeMutex_.
  std::atomic<bool> writeBusy_{false};
  Connection writer_;
  ConnectionPool<Connection> readers_;
};

}  // namespace

// If opening or migrating fails, the half-opened storage is destroyed here and the caller gets
// only the error.
Result<std::unique_ptr<Storage>> OpenSqliteStorage(const std::string& path) {
  auto storage = std::make_unique<SqliteStorage>(path);
  if (auto status = storage->Open(); !status) return status.error();
  return std::unique_ptr<Storage>(std::move(storage));
}

}  // namespace backend::storage
