/*
 * Keeps accounts, sessions, game rows, ranks and receipts in PostgreSQL, with each operation
 * borrowing one pooled connection while it runs. An operation hands its body to Write, which wraps
 * it in a transaction, or to Read, which leaves each statement to commit on its own;
 * single-statement changes use Read to save round trips. Score posts can first be gathered into
 * groups, one gatherer per rank table and column. Races between servers are settled in the
 * database by unique constraints, row locks and upserts, since a mutex here covers one process
 * only. The schema is migrated before the storage is handed to its caller.
 */
#include "backend/storage/postgres_storage.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>

#include "backend/storage/group_commit.h"
#include "backend/storage/postgres_connection.h"

namespace backend::storage {

// The list must be in ascending version order: MigrateIn applies it front to back and takes the
// last element as the newest version this program knows. It is built once, on first use, and the
// reference stays valid for the rest of the program.
const std::vector<Migration>& PostgresMigrations() {
  // Generated from postgres_migrations/*.sql at build time: {file name, SQL text}, in order.
  static const std::pair<const char*, const char*> kFiles[] = {
#include "backend/postgres_migrations.inc"
  };
  static const std::vector<Migration> migrations = MigrationsOf(kFiles, std::size(kFiles));
  return migrations;
}

bool IsPostgresUrl(const std::string& location) {
  // rfind with position 0 can match only at the start, so this is a prefix test that does not
  // search the rest of the text. It is case-sensitive.
  return location.rfind("postgresql://", 0) == 0 || location.rfind("postgres://", 0) == 0;
}

namespace {

// Returns from the enclosing function or lambda, whose return type must be constructible from an
// Error. The status lives inside the if, so the macro can be used repeatedly in one scope.
#define BACKEND_TRY(expression) \
  if (auto status_ = (expression); !status_) return status_.error();

// A broken unique constraint does not count as a failure here: it arrives as a PgResult with
// IsUniqueViolation set. A caller whose statement can hit such a constraint has to ask for it
// before trusting the rows or the affected count.
#define BACKEND_RUN(name, connection, sql, ...)         \
  auto name##_ran = (connection).Run(sql, __VA_ARGS__); \
  if (!name##_ran) return name##_ran.error();           \
  PgResult& name = *name##_ran;

// Runs a statement whose answer is not needed; a refused unique key is a failure here.
#define BACKEND_EXEC(connection, sql, ...)                                                \
  if (auto ran_ = (connection).Run(sql, __VA_ARGS__); !ran_ || ran_->IsUniqueViolation()) \
    return ran_ ? InternalError("The server could not write its data. Please try again.") : ran_.error();

// The most posts one group-commit statement writes.
constexpr std::size_t kLargestScoreGroup = 256;

// Any fixed number: the advisory lock that lets one server at a time migrate the schema.
constexpr const char* kMigrationLock = "SELECT pg_advisory_xact_lock(735021)";

std::int64_t Micros(Time time) { return time.time_since_epoch().count(); }
Time FromMicros(std::int64_t micros) { return Time(std::chrono::microseconds(micros)); }

// ReadAccount depends on this order. The guest hash is selected only to test whether it is NULL;
// its value does not leave this code.
constexpr const char* kAccountColumns = "in_date, nickname, federation_id, guest_hash";

Account ReadAccount(const PgResult& result, int row) {
  Account account;
  account.inDate = result.Text(row, 0);
  account.nickname = result.OptionalText(row, 1);
  account.federationId = result.OptionalText(row, 2);
  // Having a guest hash is not enough: an account that was linked later keeps the hash but is no
  // longer a guest.
  account.guest = !account.federationId && !result.IsNull(row, 3);
  return account;
}

// A PostgreSQL array literal of texts, {"a","b"}, sent as one bound parameter.
std::string TextArray(const std::vector<std::string>& items) {
  // Each item is quoted, so commas, braces, spaces or the bare word NULL inside it stay plain
  // text. The items a"b and c become {"a\"b","c"}, and an empty list becomes {}.
  std::string literal = "{";
  for (const std::string& item : items) {
    // More than the opening brace means an item was already written, so every item but the first
    // gets a comma before it.
    if (literal.size() > 1) literal += ',';
    literal += '"';
    for (char c : item) {
      if (c == '"' || c == '\\') literal += '\\';
      literal += c;
    }
    literal += '"';
  }
  return literal + "}";
}

// Numbers need no quoting: 3 and -1 become {3,-1}. The result is paired by position with a text
// array in unnest, so both must have the same length.
std::string IntArray(const std::vector<std::int64_t>& items) {
  std::string literal = "{";
  for (std::int64_t item : items) {
    if (literal.size() > 1) literal += ',';
    literal += std::to_string(item);
  }
  return literal + "}";
}

// The rank of the row an owner holds: one more than the rows above it, counting equal scores
// reached earlier as above. Both counts walk the (rank_id, score DESC, reached_order) index.
constexpr const char* kRankOfEntry =
    "1 + (SELECT COUNT(*) FROM rank_scores h WHERE h.rank_id = s.rank_id AND h.score > s.score) "
    "+ (SELECT COUNT(*) FROM rank_scores h WHERE h.rank_id = s.rank_id AND h.score = s.score "
    "AND h.reached_order < s.reached_order)";

// The operators' plain SQL on one connection: every row of a statement, as text.
class PgSession : public SqlSession {
 public:
  // Borrows the connection for the length of one body; a session must not be kept after the body
  // returns, because the connection then goes back to the pool.
  explicit PgSession(PgConnection& db) : db_(db) {}
  Result<std::vector<SqlRow>> Query(const char* sql, const std::vector<SqlValue>& params) override {
    std::vector<PgParam> bound;
    for (const SqlValue& value : params) {
      if (const auto* number = std::get_if<std::int64_t>(&value)) {
        bound.push_back(Param(*number));
      } else if (const auto* text = std::get_if<std::string>(&value)) {
        bound.push_back(Param(*text));
      } else {
        // The variant's remaining alternative is bound as SQL NULL.
        bound.push_back(std::nullopt);
      }
    }
    auto ran = db_.Run(sql, bound);
    if (!ran) return ran.error();
    // SqlSession has no way to report a broken unique constraint, so it becomes an ordinary error.
    // Operator statements that expect duplicates use ON CONFLICT for that reason.
    if (ran->IsUniqueViolation()) return InternalError("The server could not write its data. Please try again.");
    std::vector<SqlRow> rows;
    // The column count comes from the answer, since the SQL is the caller's. A statement without
    // RETURNING gives no rows and so an empty list.
    int columns = PQnfields(ran->Raw());
    for (int row = 0; row < ran->Rows(); ++row) {
      SqlRow values;
      for (int column = 0; column < columns; ++column) values.push_back(ran->OptionalText(row, column));
      rows.push_back(std::move(values));
    }
    return rows;
  }

 private:
  PgConnection& db_;
};

// The state shared between threads is the connection pool and the map of score gatherers, each
// behind its own mutex. A body passed to Read or Write must not call another storage operation:
// that would borrow a second connection while holding the first, and with all connections lent
// such callers could wait on each other forever. Helpers that run inside a body therefore take the
// connection as a parameter.
class PostgresStorage : public Storage, public SqlRunner {
 public:
  PostgresStorage(const std::string& conninfo, size_t maxConnections, std::chrono::microseconds groupCommitWindow)
      : pool_(conninfo, maxConnections), groupCommitWindow_(groupCommitWindow) {}

  Status Open() { return Migrate(); }

  // --- accounts ---

  Result<Account> FindOrCreateGuest(const std::string& guestHash, const std::string& newInDate, Time now) override {
    return FindOrCreate("guest_hash", guestHash, Account{newInDate, std::nullopt, std::nullopt, true}, now);
  }

  Result<Account> FindOrCreateFederated(const std::string& federationId, const std::string& newInDate,
                                        Time now) override {
    return FindOrCreate("federation_id", federationId, Account{newInDate, std::nullopt, federationId, false}, now);
  }

  Result<std::optional<Account>> FindAccount(const std::string& inDate) override {
    return Read([&](PgConnection& db) { return FindAccountIn(db, inDate); });
  }

  Result<WriteOutcome> LinkFederation(const std::string& inDate, const std::string& federationId) override {
    return Write([&](PgConnection& db) -> Result<WriteOutcome> {
      // FOR UPDATE makes two links of the same account take turns: the second waits for the first
      // to commit and then reads the id it stored, instead of overwriting it.
      BACKEND_RUN(account, db, "SELECT federation_id FROM accounts WHERE in_date = $1 FOR UPDATE", {Param(inDate)});
      if (account.Rows() == 0) return WriteOutcome::NotFound;
      // Linking the id the account already holds answers Done, so a request can be repeated. A
      // different id is a Conflict and the stored one stays.
      if (auto held = account.OptionalText(0, 0)) {
        return *held == federationId ? WriteOutcome::Done : WriteOutcome::Conflict;
      }
      // The unique constraint decides between two servers linking the same Google account.
      BACKEND_RUN(link, db, "UPDATE accounts SET federation_id = $1 WHERE in_date = $2",
                  {Param(federationId), Param(inDate)});
      // Duplicate means another account holds this id. The refused update has aborted the
      // transaction, which Write notices and rolls back while still passing this outcome on.
      return link.IsUniqueViolation() ? WriteOutcome::Duplicate : WriteOutcome::Done;
    });
  }

  // The account's own row is left out, so a player may keep a nickname or change only its case.
  // The answer can be outdated by the time a name is set; the unique check in SetNickname is what
  // decides.
  Result<bool> IsNicknameTaken(const std::string& folded, const std::string& exceptInDate) override {
    return Read([&](PgConnection& db) -> Result<bool> {
      BACKEND_RUN(find, db, "SELECT 1 FROM accounts WHERE nickname_folded = $1 AND in_date <> $2",
                  {Param(folded), Param(exceptInDate)});
      return find.Rows() > 0;
    });
  }

  Result<WriteOutcome> SetNickname(const std::string& inDate, const std::string& nickname,
                                   const std::string& folded) override {
    return Write([&](PgConnection& db) -> Result<WriteOutcome> {
      BACKEND_RUN(update, db, "UPDATE accounts SET nickname = $1, nickname_folded = $2 WHERE in_date = $3",
                  {Param(nickname), Param(folded), Param(inDate)});
      // Asked before the count: a refused update touched no row and would otherwise be reported as
      // NotFound.
      if (update.IsUniqueViolation()) return WriteOutcome::Duplicate;
      return update.Affected() > 0 ? WriteOutcome::Done : WriteOutcome::NotFound;
    });
  }

  // --- sessions ---

  Status CreateSession(const Session& session, Time now, const SessionUpkeep& upkeep) override {
    return Write([&](PgConnection& db) -> Status {
      // Each login removes at most expiredToRemove old sessions, which spreads the cleaning over
      // many logins and bounds what one of them pays. Zero or less turns it off.
      if (upkeep.expiredToRemove > 0) {
        // Servers sweeping at once each take rows the others have not locked.
        BACKEND_EXEC(db,
                     "DELETE FROM sessions WHERE id IN (SELECT id FROM sessions WHERE refresh_expires <= $1 "
                     "ORDER BY refresh_expires LIMIT $2 FOR UPDATE SKIP LOCKED)",
                     {Param(Micros(now)), Param(static_cast<std::int64_t>(upkeep.expiredToRemove))});
      }
      // Two logins of one account on two servers take turns, so the cap holds between them.
      if (upkeep.keepPerAccount > 0) {
        // Without the lock, neither of two simultaneous logins sees the other's uncommitted
        // session. With a cap of 5 and five sessions stored, both would pick the same oldest one
        // to delete, leaving 5 + 2 - 1 = 6. After waiting here, the second login's later
        // statements see the first one's session.
        BACKEND_EXEC(db, "SELECT 1 FROM accounts WHERE in_date = $1 FOR NO KEY UPDATE", {Param(session.accountInDate)});
      }
      BACKEND_RUN(insert, db,
                  "INSERT INTO sessions (account_in_date, access_hash, access_expires, refresh_hash, refresh_expires) "
                  "VALUES ($1, $2, $3, $4, $5)",
                  {Param(session.accountInDate), Param(session.accessHash), Param(Micros(session.accessExpires)),
                   Param(session.refreshHash), Param(Micros(session.refreshExpires))});
      // Returned as an error, so the whole transaction is undone, including the sweep above.
      if (insert.IsUniqueViolation()) return InternalError("The server could not start a session. Please try again.");
      // Zero or less means no cap. Otherwise the delete skips the first keepPerAccount sessions,
      // latest expiry first, and removes the rest: with a cap of 5 and seven sessions, two go. The
      // id orders sessions that expire at the same moment.
      if (upkeep.keepPerAccount <= 0) return Ok();
      // The sessions refreshed longest ago go first; the new one is the last to go.
      BACKEND_EXEC(db,
                   "DELETE FROM sessions WHERE id IN (SELECT id FROM sessions WHERE account_in_date = $1 "
                   "ORDER BY refresh_expires DESC, id DESC OFFSET $2)",
                   {Param(session.accountInDate), Param(static_cast<std::int64_t>(upkeep.keepPerAccount))});
      return Ok();
    });
  }

  // Looks at the session alone and says nothing about a ban; OwnerOfAccessToken answers both.
  Result<std::optional<std::string>> AccountOfAccessToken(const std::string& accessHash, Time now) override {
    return Read([&](PgConnection& db) -> Result<std::optional<std::string>> {
      BACKEND_RUN(find, db, "SELECT account_in_date FROM sessions WHERE access_hash = $1 AND access_expires > $2",
                  {Param(accessHash), Param(Micros(now))});
      if (find.Rows() == 0) return std::optional<std::string>();
      return std::optional<std::string>(find.Text(0, 0));
    });
  }

  Result<std::optional<TokenOwner>> OwnerOfAccessToken(const std::string& accessHash, Time now) override {
    return Read([&](PgConnection& db) -> Result<std::optional<TokenOwner>> {
      BACKEND_RUN(find, db,
                  "SELECT s.account_in_date, b.reason FROM sessions s "
                  "LEFT JOIN account_bans b ON b.account_in_date = s.account_in_date "
                  "WHERE s.access_hash = $1 AND s.access_expires > $2",
                  {Param(accessHash), Param(Micros(now))});
      // No row means an unknown or expired token. A banned owner is still returned, with the
      // reason set, so the caller has to look at it before accepting the token.
      if (find.Rows() == 0) return std::optional<TokenOwner>();
      return std::optional<TokenOwner>(TokenOwner{find.Text(0, 0), find.OptionalText(0, 1)});
    });
  }

  // One statement: the session, its ban, the account's creation, its best score and one row per
  // credited order (or one row with no order).
  Result<std::optional<TokenOwner>> OwnerWithScoreHistory(const std::string& accessHash, Time now,
                                                          const std::string& rankId,
                                                          std::optional<ScoreHistory>* history) override {
    return Read([&](PgConnection& db) -> Result<std::optional<TokenOwner>> {
      BACKEND_RUN(find, db,
                  "SELECT s.account_in_date, b.reason, a.created_at, r.score, r.reached_at, o.product_id "
                  "FROM sessions s "
                  "LEFT JOIN account_bans b ON b.account_in_date = s.account_in_date "
                  "LEFT JOIN accounts a ON a.in_date = s.account_in_date "
                  "LEFT JOIN rank_scores r ON r.rank_id = $3 AND r.owner_in_date = a.in_date "
                  "LEFT JOIN receipt_orders o ON o.owner_in_date = a.in_date "
                  "WHERE s.access_hash = $1 AND s.access_expires > $2",
                  {Param(accessHash), Param(Micros(now)), Param(rankId)});
      // Returns before history is touched, so an unknown token leaves the caller's value as it
      // was. For a valid token the pointer is dereferenced without a test and must not be null.
      if (find.Rows() == 0) return std::optional<TokenOwner>();
      history->reset();
      // The creation time is NULL when the session's account row does not exist; the history then
      // stays empty although the owner is still answered.
      if (!find.IsNull(0, 2)) {
        ScoreHistory found;
        found.accountCreated = FromMicros(find.Int(0, 2));
        // No entry in this rank table: the best score and its time keep their defaults.
        if (!find.IsNull(0, 3)) {
          found.bestScore = find.Int(0, 3);
          found.bestReachedAt = FromMicros(find.Int(0, 4));
        }
        // The join repeats the session, account and score in every row, which is why those were
        // read from row 0 and only the product is gathered here. Three orders give three rows; no
        // orders give one row with a NULL product.
        for (int row = 0; row < find.Rows(); ++row) {
          if (!find.IsNull(row, 5)) found.creditedProducts.push_back(find.Text(row, 5));
        }
        *history = std::move(found);
      }
      return std::optional<TokenOwner>(TokenOwner{find.Text(0, 0), find.OptionalText(0, 1)});
    });
  }

  Result<std::optional<std::string>> RotateSession(const std::string& refreshHash, Time now,
                                                   const Session& next) override {
    // Take a session whose refresh token is R1. Renewing gives R2 and remembers R1 as previous. If
    // that answer is lost, R1 still matches as previous and gives R3: the CASE leaves R1 as
    // previous, and R2 stops working. Renewing with R3 then makes R3 the previous one, and R1 is
    // finished. The CASE sees the old refresh_hash because the right-hand sides of an UPDATE read
    // the row as it was before.
    return Write([&](PgConnection& db) -> Result<std::optional<std::string>> {
      // One statement, so every server sees the same session. The token renewed with becomes
      // the previous one; the previous one stays good until the pair it was renewed to is used,
      // so a renewal whose answer never reached the game can be made again (it replaces the
      // pair the game never saw).
      BACKEND_RUN(rotate, db,
                  "UPDATE sessions SET previous_refresh_hash = CASE WHEN refresh_hash = $5 THEN refresh_hash "
                  "ELSE previous_refresh_hash END, access_hash = $1, access_expires = $2, refresh_hash = $3, "
                  "refresh_expires = $4 WHERE (refresh_hash = $5 OR previous_refresh_hash = $5) "
                  "AND refresh_expires > $6 RETURNING account_in_date",
                  {Param(next.accessHash), Param(Micros(next.accessExpires)), Param(next.refreshHash),
                   Param(Micros(next.refreshExpires)), Param(refreshHash), Param(Micros(now))});
      // A clash of the new hashes is answered like an unknown token. Write rolls the update back,
      // so the session keeps its old pair.
      if (rotate.IsUniqueViolation() || rotate.Rows() == 0) return std::optional<std::string>();
      return std::optional<std::string>(rotate.Text(0, 0));
    });
  }

  // --- game-data rows ---

  Result<WriteOutcome> InsertRow(const std::string& table, const Row& row, Time now) override {
    return Write([&](PgConnection& db) -> Result<WriteOutcome> {
      // UNIQUE (table_name, owner_in_date) refuses a second row, also one racing in from another server.
      BACKEND_RUN(insert, db,
                  "INSERT INTO game_rows (in_date, table_name, owner_in_date, created_at, updated_at) "
                  "VALUES ($1, $2, $3, $4, $4)",
                  {Param(row.inDate), Param(table), Param(row.ownerInDate), Param(Micros(now))});
      // Has to return at once: PostgreSQL refuses every further statement in the aborted
      // transaction, so the columns could not be written.
      if (insert.IsUniqueViolation()) return WriteOutcome::Duplicate;
      // Runs in the transaction of the insert, so a row never becomes visible without its columns,
      // and a failure here removes the row as well.
      BACKEND_TRY(SetColumns(db, row.inDate, row.columns, false));
      return WriteOutcome::Done;
    });
  }

  Result<std::vector<Row>> ReadOwnRows(const std::string& table, const std::string& ownerInDate) override {
    return Read([&](PgConnection& db) -> Result<std::vector<Row>> {
      BACKEND_RUN(select, db,
                  "SELECT r.in_date, c.name, c.value FROM game_rows r "
                  "LEFT JOIN game_row_columns c ON c.row_in_date = r.in_date "
                  "WHERE r.table_name = $1 AND r.owner_in_date = $2 ORDER BY r.in_date, c.name",
                  {Param(table), Param(ownerInDate)});
      std::vector<Row> rows;
      for (int i = 0; i < select.Rows(); ++i) {
        std::string inDate = select.Text(i, 0);
        // The ORDER BY keeps all records of a row together, so comparing with the last row built
        // is enough to tell where the next one starts.
        if (rows.empty() || rows.back().inDate != inDate) rows.push_back(Row{inDate, ownerInDate, {}});
        // A row without columns still yields one record through the LEFT JOIN, with a NULL name;
        // it is returned with an empty column map.
        if (auto name = select.OptionalText(i, 1)) {
          rows.back().columns[*name] = static_cast<std::int32_t>(select.Int(i, 2));
        }
      }
      return rows;
    });
  }

  // One statement in autocommit, so one round trip. Touching the row locks it before its
  // columns are written (the columns are written from what the touch returned), so writes to
  // one row from several servers go one at a time.
  Result<WriteOutcome> UpdateRow(const std::string& table, const std::string& rowInDate, const std::string& ownerInDate,
                                 const Columns& columns, Time now) override {
    std::vector<std::string> names;
    std::vector<std::int64_t> values;
    // The two lists run in parallel, and unnest pairs them again by position in the statement.
    for (const auto& [name, value] : columns) names.push_back(name), values.push_back(value);
    return Read([&](PgConnection& db) -> Result<WriteOutcome> {
      // All parts of the statement see one snapshot, and the writing parts run to the end even
      // though the final SELECT reads only owner. The owner test sits in touched: for someone
      // else's row it returns nothing, so no column is written, yet the holder is still answered.
      // An empty column map updates only the row's time.
      BACKEND_RUN(
          update, db,
          "WITH owner AS (SELECT owner_in_date FROM game_rows WHERE in_date = $2::text AND table_name = $3),"
          " touched AS (UPDATE game_rows SET updated_at = $1 WHERE in_date = $2::text AND table_name = $3"
          "  AND owner_in_date = $4 RETURNING in_date),"
          " written AS (INSERT INTO game_row_columns (row_in_date, name, value)"
          "  SELECT t.in_date, c.name, c.value FROM touched t, unnest($5::text[], $6::integer[]) AS c(name, value)"
          "  ON CONFLICT (row_in_date, name) DO UPDATE SET value = excluded.value)"
          " SELECT owner_in_date FROM owner",
          {Param(Micros(now)), Param(rowInDate), Param(table), Param(ownerInDate), Param(TextArray(names)),
           Param(IntArray(values))});
      // The answer carries the row's holder whether or not anything was written: no record means
      // no such row in this table, another holder means the write was withheld.
      if (update.Rows() == 0) return WriteOutcome::NotFound;
      return update.Text(0, 0) == ownerInDate ? WriteOutcome::Done : WriteOutcome::Forbidden;
    });
  }

  // --- rank tables ---

  // One statement in autocommit, so one round trip: the owner check, the row's column, the best
  // score and the table's count are all or nothing, as a transaction would make them. A lower
  // or equal post changes nothing, not even the time the best was reached; xmax = 0 tells a
  // first score from a raised one.
  Result<WriteOutcome> RaiseRankScore(const std::string& rankId, const std::string& table, const std::string& rowInDate,
                                      const std::string& ownerInDate, const std::string& column, std::int32_t score,
                                      Time now, std::optional<RankEntry>* raisedEntry) override {
    if (groupCommitWindow_.count() > 0) {
      // Blocks until the statement holding this post has been written, so the caller learns the
      // real outcome either way.
      ScorePostOutcome posted = ScoreGroup(rankId, table, column).Submit({rowInDate, ownerInDate, score, now});
      // Here a post that raised nothing clears the caller's entry, while the single-statement path
      // below leaves it untouched. A caller should therefore pass an empty optional in to get the
      // same meaning from both.
      if (raisedEntry) *raisedEntry = std::move(posted.raised);
      return posted.outcome;
    }
    // Read fits although this writes: the statement commits on its own, and there is no second one
    // it would have to agree with.
    return Read([&](PgConnection& db) -> Result<WriteOutcome> {
      // For a row held by someone else, allowed is empty and every insert drawing on it writes
      // nothing. With a best of 700, a post of 650 leaves raised empty, so the score comes back
      // NULL. A post of 900 updates the entry with first = false, so the count stays; a first
      // score makes first true and adds one. Sequence numbers are used up even by posts that raise
      // nothing, so reached_order has gaps and only its order matters.
      BACKEND_RUN(
          post, db,
          "WITH owner AS (SELECT owner_in_date FROM game_rows WHERE in_date = $1::text AND table_name = $2),"
          " allowed AS (SELECT 1 FROM owner WHERE owner_in_date = $3::text),"
          " best_column AS (INSERT INTO game_row_columns AS c (row_in_date, name, value)"
          "  SELECT $1::text, $4::text, $5::integer FROM allowed"
          "  ON CONFLICT (row_in_date, name) DO UPDATE SET value = GREATEST(c.value, excluded.value)),"
          " raised AS (INSERT INTO rank_scores AS s (rank_id, owner_in_date, score, reached_at, reached_order)"
          "  SELECT $6::text, $3::text, $5::bigint, $7::bigint, nextval('rank_reached_order') FROM allowed"
          "  ON CONFLICT (rank_id, owner_in_date) DO UPDATE SET score = excluded.score,"
          "  reached_at = excluded.reached_at, reached_order = excluded.reached_order"
          "  WHERE s.score < excluded.score RETURNING (xmax = 0) AS first, score, reached_order),"
          " counted AS (INSERT INTO rank_counts AS n (rank_id, total) SELECT $6::text, 1 FROM raised WHERE first"
          "  ON CONFLICT (rank_id) DO UPDATE SET total = n.total + excluded.total)"
          " SELECT o.owner_in_date, r.score, r.reached_order FROM owner o LEFT JOIN raised r ON true",
          {Param(rowInDate), Param(table), Param(ownerInDate), Param(column), Param(static_cast<std::int64_t>(score)),
           Param(rankId), Param(Micros(now))});
      if (post.Rows() == 0) return WriteOutcome::NotFound;
      if (post.Text(0, 0) != ownerInDate) return WriteOutcome::Forbidden;
      // A NULL score means the post was accepted but did not beat the stored best; the outcome is
      // still Done.
      if (raisedEntry && !post.IsNull(0, 1)) *raisedEntry = RankEntry{ownerInDate, post.Int(0, 1), post.Int(0, 2)};
      return WriteOutcome::Done;
    });
  }

  // With group commit: the posts of one window in one statement, each checked as a single post
  // is. An owner posting twice in a group counts with its higher score; posts are written in
  // owner order, so two servers' groups lock the same rows in the same order. A statement that
  // fails (a deadlock with another server's group, a lost connection) is tried again: raising
  // a best score twice changes nothing.
  std::vector<ScorePostOutcome> WriteScoreGroup(const std::vector<ScorePost>& posts, const std::string& rankId,
                                                const std::string& table, const std::string& column, Time now) {
    // The three lists become parallel array parameters. WITH ORDINALITY numbers the posts, and the
    // final ORDER BY on that number returns the answers in the order they came in, which the
    // group's posters rely on to find their own.
    std::vector<std::string> rows, owners;
    std::vector<std::int64_t> scores;
    for (const ScorePost& post : posts) {
      rows.push_back(post.rowInDate);
      owners.push_back(post.ownerInDate);
      scores.push_back(post.score);
    }
    // Starting with an error lets the loop run its first attempt; it ends at the first success or
    // after three tries. Each attempt borrows anew, so a connection lost in one is closed on
    // return and not used in the next.
    Result<std::vector<ScorePostOutcome>> written =
        InternalError("The server could not write its data. Please try again.");
    for (int attempt = 0; attempt < 3 && !written; ++attempt) {
      written = Read([&](PgConnection& db) -> Result<std::vector<ScorePostOutcome>> {
        // An upsert may not touch the same row twice in one statement, so DISTINCT ON reduces each
        // owner to the highest score. Posts A 500, B 300 and A 800 write A 800 and B 300, yet
        // three records come back, and both of A's posts carry the entry 800. HAVING keeps a group
        // without first scores from writing to the shared count row, which other groups may be
        // waiting for.
        BACKEND_RUN(
            group, db,
            "WITH posts AS (SELECT * FROM unnest($1::text[], $2::text[], $3::bigint[]) WITH ORDINALITY"
            "  AS p(row_in_date, owner, score, n)),"
            " checked AS (SELECT p.n, p.row_in_date, p.owner, p.score, g.owner_in_date AS holder FROM posts p"
            "  LEFT JOIN game_rows g ON g.in_date = p.row_in_date AND g.table_name = $4),"
            " allowed AS (SELECT DISTINCT ON (owner) row_in_date, owner, score FROM checked"
            "  WHERE holder = owner ORDER BY owner, score DESC),"
            " best_column AS (INSERT INTO game_row_columns AS c (row_in_date, name, value)"
            "  SELECT row_in_date, $5::text, score::integer FROM allowed ORDER BY owner"
            "  ON CONFLICT (row_in_date, name) DO UPDATE SET value = GREATEST(c.value, excluded.value)),"
            " raised AS (INSERT INTO rank_scores AS s (rank_id, owner_in_date, score, reached_at, reached_order)"
            "  SELECT $6::text, owner, score, $7::bigint, nextval('rank_reached_order') FROM allowed"
            "  ORDER BY owner"
            "  ON CONFLICT (rank_id, owner_in_date) DO UPDATE SET score = excluded.score,"
            "  reached_at = excluded.reached_at, reached_order = excluded.reached_order"
            "  WHERE s.score < excluded.score RETURNING (xmax = 0) AS first, owner_in_date, score, reached_order),"
            " counted AS (INSERT INTO rank_counts AS n (rank_id, total)"
            "  SELECT $6::text, count(*) FROM raised WHERE first HAVING count(*) > 0"
            "  ON CONFLICT (rank_id) DO UPDATE SET total = n.total + excluded.total)"
            " SELECT c.holder, r.score, r.reached_order FROM checked c"
            "  LEFT JOIN raised r ON r.owner_in_date = c.owner AND c.holder = c.owner ORDER BY c.n",
            {Param(TextArray(rows)), Param(TextArray(owners)), Param(IntArray(scores)), Param(table), Param(column),
             Param(rankId), Param(Micros(now))});
        std::vector<ScorePostOutcome> outcomes;
        // Bounded by both sizes so that posts is not read past its end. Should there be fewer
        // records than posts, GroupCommit fills the missing outcomes with an error.
        for (int i = 0; i < group.Rows() && i < static_cast<int>(posts.size()); ++i) {
          const std::string& owner = posts[static_cast<std::size_t>(i)].ownerInDate;
          ScorePostOutcome outcome;
          // The outcome starts as Done, so an accepted post that raised nothing falls through all
          // three branches with no entry.
          if (group.IsNull(i, 0)) {
            outcome.outcome = WriteOutcome::NotFound;
          } else if (group.Text(i, 0) != owner) {
            outcome.outcome = WriteOutcome::Forbidden;
          } else if (!group.IsNull(i, 1)) {
            outcome.raised = RankEntry{owner, group.Int(i, 1), group.Int(i, 2)};
          }
          outcomes.push_back(std::move(outcome));
        }
        return outcomes;
      });
    }
    if (written) return std::move(*written);
    // After the last attempt every poster in the group gets the same error, one outcome for each
    // post.
    return std::vector<ScorePostOutcome>(posts.size(), ScorePostOutcome{written.error(), std::nullopt});
  }

  Result<RankPage> ListRanks(const std::string& rankId, int limit, long long offset) override {
    return Read([&](PgConnection& db) -> Result<RankPage> {
      RankPage page;
      // The total is kept in its own table, so a page does not have to count every entry. A rank
      // table nobody has scored in has no row there, and the total keeps its default. This and the
      // list are separate statements, so a post in between can make them differ slightly.
      BACKEND_RUN(count, db, "SELECT total FROM rank_counts WHERE rank_id = $1", {Param(rankId)});
      if (count.Rows() > 0) page.totalCount = count.Int(0, 0);
      BACKEND_RUN(list, db,
                  "SELECT s.score, a.nickname, s.owner_in_date FROM rank_scores s "
                  "JOIN accounts a ON a.in_date = s.owner_in_date WHERE s.rank_id = $1 "
                  "ORDER BY s.score DESC, s.reached_order LIMIT $2 OFFSET $3",
                  {Param(rankId), Param(static_cast<std::int64_t>(limit)), Param(static_cast<std::int64_t>(offset))});
      for (int i = 0; i < list.Rows(); ++i) {
        // The rank is the position in the list: at offset 20 the first row, i = 0, has rank 21.
        // Equal scores thus get different ranks, the earlier one first.
        page.rows.push_back(RankRow{offset + 1 + i, list.Int(i, 0), list.OptionalText(i, 1), list.Text(i, 2)});
      }
      return page;
    });
  }

  Result<std::optional<RankRow>> OwnRank(const std::string& rankId, const std::string& ownerInDate) override {
    return Read([&](PgConnection& db) -> Result<std::optional<RankRow>> {
      // The rank expression refers to the ranked row as s, so any statement that embeds it must
      // use that alias. With scores 900, 700, 700 and 500, the later 700 gets 1 + 1 higher + 1
      // reached earlier = 3, in agreement with the position ListRanks shows.
      static const std::string sql = std::string("SELECT ") + kRankOfEntry +
                                     ", s.score, a.nickname, s.owner_in_date FROM rank_scores s "
                                     "JOIN accounts a ON a.in_date = s.owner_in_date "
                                     "WHERE s.rank_id = $1 AND s.owner_in_date = $2";
      BACKEND_RUN(own, db, sql.c_str(), {Param(rankId), Param(ownerInDate)});
      return RankedRow(own);
    });
  }

  Result<std::optional<RankRow>> RankAtOrBelow(const std::string& rankId, std::int64_t score) override {
    return Read([&](PgConnection& db) -> Result<std::optional<RankRow>> {
      // The inner SELECT picks the best entry that does not exceed the score, and the rank is
      // still counted over the whole table. With 900, 700 and 500 stored, 800 finds the 700 entry
      // at rank 2. When every entry is higher, nothing is found.
      static const std::string sql = std::string("SELECT ") + kRankOfEntry +
                                     ", s.score, a.nickname, s.owner_in_date FROM "
                                     "(SELECT * FROM rank_scores WHERE rank_id = $1 AND score <= $2 "
                                     "ORDER BY score DESC, reached_order LIMIT 1) s "
                                     "JOIN accounts a ON a.in_date = s.owner_in_date";
      BACKEND_RUN(below, db, sql.c_str(), {Param(rankId), Param(score)});
      return RankedRow(below);
    });
  }

  Result<std::optional<RankEntry>> FindRankEntry(const std::string& rankId, const std::string& ownerInDate) override {
    return Read([&](PgConnection& db) -> Result<std::optional<RankEntry>> {
      BACKEND_RUN(find, db,
                  "SELECT owner_in_date, score, reached_order FROM rank_scores "
                  "WHERE rank_id = $1 AND owner_in_date = $2",
                  {Param(rankId), Param(ownerInDate)});
      if (find.Rows() == 0) return std::optional<RankEntry>();
      return std::optional<RankEntry>(RankEntry{find.Text(0, 0), find.Int(0, 1), find.Int(0, 2)});
    });
  }

  Result<std::vector<RankEntry>> RankEntriesAfter(const std::string& rankId, const std::string& afterOwner,
                                                  int limit) override {
    return Read([&](PgConnection& db) -> Result<std::vector<RankEntry>> {
      // Pages by key rather than by offset: the caller passes the last owner of the previous page.
      // Because the order is by owner and not by score, an entry raised between two pages does not
      // move and is neither skipped nor repeated.
      BACKEND_RUN(page, db,
                  "SELECT owner_in_date, score, reached_order FROM rank_scores "
                  "WHERE rank_id = $1 AND owner_in_date > $2 ORDER BY owner_in_date LIMIT $3",
                  {Param(rankId), Param(afterOwner), Param(static_cast<std::int64_t>(limit))});
      std::vector<RankEntry> entries;
      for (int i = 0; i < page.Rows(); ++i)
        entries.push_back(RankEntry{page.Text(i, 0), page.Int(i, 1), page.Int(i, 2)});
      return entries;
    });
  }

  Result<WriteOutcome> RemoveRankScore(const std::string& rankId, const std::string& ownerInDate) override {
    return Write([&](PgConnection& db) -> Result<WriteOutcome> {
      BACKEND_RUN(remove, db, "DELETE FROM rank_scores WHERE rank_id = $1 AND owner_in_date = $2",
                  {Param(rankId), Param(ownerInDate)});
      // The count is lowered only when an entry was really deleted, so removing the same owner
      // twice subtracts once. The shared transaction keeps the total in step with the entries.
      if (remove.Affected() == 0) return WriteOutcome::NotFound;
      BACKEND_TRY(CountRanked(db, rankId, -1));
      return WriteOutcome::Done;
    });
  }

  // --- operating the service ---

  std::vector<Probe> ProbeServices() override {
    // The time measured includes waiting for a free connection and, if needed, opening one, so an
    // exhausted pool shows up as a slow database. The steady clock is not disturbed by changes to
    // the system time.
    auto start = std::chrono::steady_clock::now();
    auto answered = Read([](PgConnection& db) -> Status {
      BACKEND_EXEC(db, "SELECT 1", {});
      return Ok();
    });
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return {Probe{"database", answered.ok(), took.count()}};
  }

  ConnectionUse Connections() override {
    auto use = pool_.Usage();
    return ConnectionUse{use.open, use.lent, use.max};
  }

  SqlRunner& Sql() override { return *this; }

  Status Write(const std::function<Status(SqlSession&)>& body) override {
    // This picks the template below, not this override again: a lambda taking a PgConnection
    // cannot be turned into a function taking an SqlSession. The wrapper session exists only while
    // the body runs.
    return Write([&](PgConnection& db) -> Status {
      PgSession session(db);
      return body(session);
    });
  }

  Status Read(const std::function<Status(SqlSession&)>& body) override {
    return Read([&](PgConnection& db) -> Status {
      PgSession session(db);
      return body(session);
    });
  }

  // --- receipts ---

  Result<WriteOutcome> RecordReceiptOrder(const std::string& orderId, const std::string& ownerInDate,
                                          const std::string& productId, Time now) override {
    return Write([&](PgConnection& db) -> Result<WriteOutcome> {
      // The primary key on order_id is what makes a receipt count once, across every server.
      BACKEND_RUN(record, db,
                  "INSERT INTO receipt_orders (order_id, owner_in_date, product_id, recorded_at) "
                  "VALUES ($1, $2, $3, $4) ON CONFLICT (order_id) DO NOTHING",
                  {Param(orderId), Param(ownerInDate), Param(productId), Param(Micros(now))});
      // A known order inserts nothing, whoever it belongs to; FindReceiptOrder tells the owner. ON
      // CONFLICT also keeps the repeat from aborting the transaction.
      return record.Affected() > 0 ? WriteOutcome::Done : WriteOutcome::Duplicate;
    });
  }

  Result<std::optional<ReceiptOrder>> FindReceiptOrder(const std::string& orderId) override {
    return Read([&](PgConnection& db) -> Result<std::optional<ReceiptOrder>> {
      BACKEND_RUN(find, db, "SELECT owner_in_date, product_id FROM receipt_orders WHERE order_id = $1",
                  {Param(orderId)});
      if (find.Rows() == 0) return std::optional<ReceiptOrder>();
      return std::optional<ReceiptOrder>(ReceiptOrder{find.Text(0, 0), find.Text(0, 1)});
    });
  }

  Result<std::optional<ScoreHistory>> FindScoreHistory(const std::string& rankId,
                                                       const std::string& ownerInDate) override {
    return Read([&](PgConnection& db) -> Result<std::optional<ScoreHistory>> {
      BACKEND_RUN(account, db, "SELECT created_at FROM accounts WHERE in_date = $1", {Param(ownerInDate)});
      // An unknown account has no history at all, while an account without scores or orders gets
      // one with only its creation time filled in. The three lookups are separate statements, so
      // each may see changes made since the one before.
      if (account.Rows() == 0) return std::optional<ScoreHistory>();
      ScoreHistory history;
      history.accountCreated = FromMicros(account.Int(0, 0));
      BACKEND_RUN(best, db, "SELECT score, reached_at FROM rank_scores WHERE rank_id = $1 AND owner_in_date = $2",
                  {Param(rankId), Param(ownerInDate)});
      if (best.Rows() > 0) {
        history.bestScore = best.Int(0, 0);
        history.bestReachedAt = FromMicros(best.Int(0, 1));
      }
      BACKEND_RUN(orders, db, "SELECT product_id FROM receipt_orders WHERE owner_in_date = $1", {Param(ownerInDate)});
      for (int row = 0; row < orders.Rows(); ++row) history.creditedProducts.push_back(orders.Text(row, 0));
      return std::optional<ScoreHistory>(std::move(history));
    });
  }

  // --- bulk ---

  Status SeedAccounts(const std::string& rankId, size_t count, const std::function<SeedAccount(size_t)>& make,
                      Time now) override {
    // Batches of accounts travel as arrays, one statement per table and batch: a million
    // accounts in a few hundred round trips.
    constexpr size_t kBatch = 5000;
    // One transaction covers every batch, so a failure in the last one leaves no seeded account
    // behind. A count of 12,000 makes batches starting at 0, 5,000 and 10,000, the last holding
    // 2,000.
    return Write([&](PgConnection& db) -> Status {
      for (size_t start = 0; start < count; start += kBatch) {
        std::vector<std::string> inDates, nicknames, folded, rows;
        std::vector<std::int64_t> scores;
        for (size_t i = start; i < std::min(count, start + kBatch); ++i) {
          // Called once per index in ascending order; that order later decides which of two equal
          // scores ranks first.
          SeedAccount seed = make(i);
          inDates.push_back(seed.inDate);
          nicknames.push_back(seed.nickname);
          folded.push_back(seed.nicknameFolded);
          rows.push_back(seed.leaderboardRowInDate);
          scores.push_back(seed.score);
        }
        SeedArrays arrays{TextArray(inDates), TextArray(nicknames), TextArray(folded), TextArray(rows),
                          IntArray(scores)};
        BACKEND_TRY(SeedBatch(db, arrays, now, rankId));
      }
      // Added once for all batches instead of per batch. The full count is right because an
      // account that already existed would have failed the seeding before this point.
      return CountRanked(db, rankId, static_cast<long long>(count));
    });
  }

  // The group-commit gatherer of one rank table's posts, made on its first post. A group is
  // written at the time of its latest post: its posts are a window's milliseconds apart.
  GroupCommit& ScoreGroup(const std::string& rankId, const std::string& table, const std::string& column) {
    // Held only for the lookup. The caller submits after this returns, so a table waiting out its
    // window does not hold up posts to the others.
    std::lock_guard lock(groupsMutex_);
    // The newline keeps the parts apart, so that names like "ab" with "c" and "a" with "bc" do not
    // run together into one key.
    auto& group = scoreGroups_[rankId + '\n' + table + '\n' + column];
    if (!group) {
      // The callback outlives this call and so copies the three names. Capturing this is fine
      // because the gatherer is itself a member of the storage.
      group = std::make_unique<GroupCommit>(groupCommitWindow_, kLargestScoreGroup,
                                            [this, rankId, table, column](const std::vector<ScorePost>& posts) {
                                              // A group holds at least its leader's post, so
                                              // back() has something to return.
                                              return WriteScoreGroup(posts, rankId, table, column, posts.back().now);
                                            });
    }
    return *group;
  }

  // Runs body in one transaction on a pooled connection; commits when it succeeds, rolls back
  // otherwise (also after a constraint refused a statement).
  template <class Body>
  auto Write(Body&& body) -> decltype(body(std::declval<PgConnection&>())) {
    // The lease gives the connection back on every way out of this function. One still inside a
    // transaction is not reusable, so the pool closes it instead of lending it on.
    auto lease = pool_.Borrow();
    if (!lease) return lease.error();
    PgConnection& db = **lease;
    BACKEND_TRY(db.Execute("BEGIN"));
    auto result = body(db);
    // The second test covers bodies that return a value such as Duplicate after a constraint
    // refused a statement: the result is a success, but the transaction is aborted and cannot be
    // committed.
    if (!result || db.InFailedTransaction()) {
      // The rollback's own result is ignored. If it fails, the connection stays unfit for reuse
      // and is closed when the lease ends.
      if (db.Healthy()) (void)db.Execute("ROLLBACK");
      return result;
    }
    // A failed commit replaces the body's result, so a caller is not told Done for a change the
    // database did not confirm.
    BACKEND_TRY(db.Execute("COMMIT"));
    return result;
  }

  // Reads run as single statements (each its own snapshot) outside any transaction.
  template <class Body>
  auto Read(Body&& body) -> decltype(body(std::declval<PgConnection&>())) {
    auto lease = pool_.Borrow();
    if (!lease) return lease.error();
    // Nothing ties several statements of a body together here, so a body that writes must do all
    // of it in one statement. The first star opens the Result, the second the lease.
    return body(**lease);
  }

  Status Migrate() {
    auto lease = pool_.Borrow();
    if (!lease) return lease.error();
    PgConnection& db = **lease;
    // All outstanding migrations share one transaction: if the third fails, the first two are
    // undone too and the next start begins from the old version. A migration can therefore not
    // contain statements PostgreSQL refuses inside a transaction, such as CREATE INDEX
    // CONCURRENTLY.
    BACKEND_TRY(db.Execute("BEGIN"));
    auto migrated = MigrateIn(db);
    if (!migrated) {
      if (db.Healthy()) (void)db.Execute("ROLLBACK");
      return migrated;
    }
    return db.Execute("COMMIT");
  }

  Status MigrateIn(PgConnection& db) {
    // Must come before the version is read. A second server waits here until the first has
    // committed, then reads the new version and finds nothing left to do. The lock ends with the
    // transaction, on commit and on rollback alike.
    BACKEND_TRY(db.Execute(kMigrationLock));
    BACKEND_TRY(
        db.Execute("CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY, name TEXT NOT NULL, "
                   "applied_at BIGINT NOT NULL)"));
    // MAX over an empty table is NULL; COALESCE turns it into 0, so a new database gets every
    // migration numbered above 0.
    BACKEND_RUN(newest, db, "SELECT COALESCE(MAX(version), 0) FROM schema_migrations", {});
    std::int64_t applied = newest.Int(0, 0);
    int known = PostgresMigrations().empty() ? 0 : PostgresMigrations().back().version;
    // An older program does not know what newer migrations changed, so it refuses to start on such
    // a schema instead of writing to it.
    if (applied > known) {
      std::fprintf(stderr, "backend storage: the database schema (version %lld) is newer than this program's (%d)\n",
                   static_cast<long long>(applied), known);
      return InternalError("The database was written by a newer version of the server.");
    }
    for (const Migration& migration : PostgresMigrations()) {
      // With version 3 applied and 5 known, only 4 and 5 run.
      if (migration.version <= applied) continue;
      BACKEND_TRY(db.Execute(migration.sql));
      // Recorded in the same transaction as the migration's SQL, so the stored version and the
      // actual schema cannot disagree.
      BACKEND_EXEC(db, "INSERT INTO schema_migrations (version, name, applied_at) VALUES ($1, $2, $3)",
                   {Param(static_cast<std::int64_t>(migration.version)), Param(migration.name),
                    Param(Micros(SystemClock().Now()))});
    }
    return Ok();
  }

  // The account that column = key finds, or fresh made with it. Two servers making the same
  // account at once both end with the one the database kept.
  Result<Account> FindOrCreate(const std::string& column, const std::string& key, const Account& fresh, Time now) {
    return Write([&](PgConnection& db) -> Result<Account> {
      // A column name cannot be a bound parameter, so it is spliced into the text. It must be a
      // literal from this program, as both callers pass; the key, which comes from outside, is
      // always bound.
      const std::string find = "SELECT " + std::string(kAccountColumns) + " FROM accounts WHERE " + column + " = $1";
      const std::string insert = "INSERT INTO accounts (in_date, " + column +
                                 ", created_at) VALUES ($1, $2, $3) ON CONFLICT (" + column + ") DO NOTHING";
      BACKEND_RUN(found, db, find.c_str(), {Param(key)});
      if (found.Rows() > 0) return ReadAccount(found, 0);
      BACKEND_RUN(made, db, insert.c_str(), {Param(fresh.inDate), Param(key), Param(Micros(now))});
      // The new account is returned without reading it back, so fresh has to describe exactly what
      // the insert stored.
      if (made.Affected() > 0) return fresh;
      // Nothing was inserted, so another transaction created the account after the first lookup.
      // ON CONFLICT waited for it to finish, and this new statement sees its committed row.
      BACKEND_RUN(again, db, find.c_str(), {Param(key)});
      if (again.Rows() == 0) return InternalError("The server could not make the account. Please try again.");
      return ReadAccount(again, 0);
    });
  }

  static Result<std::optional<Account>> FindAccountIn(PgConnection& db, const std::string& inDate) {
    static const std::string sql = "SELECT " + std::string(kAccountColumns) + " FROM accounts WHERE in_date = $1";
    BACKEND_RUN(find, db, sql.c_str(), {Param(inDate)});
    if (find.Rows() == 0) return std::optional<Account>();
    return std::optional<Account>(ReadAccount(find, 0));
  }

  // Writes the columns of a row; with keepBest a column already there keeps the larger value.
  static Status SetColumns(PgConnection& db, const std::string& rowInDate, const Columns& columns, bool keepBest) {
    const char* sql = keepBest
                          ? "INSERT INTO game_row_columns AS c (row_in_date, name, value) VALUES ($1, $2, $3) "
                            "ON CONFLICT (row_in_date, name) DO UPDATE SET value = GREATEST(c.value, excluded.value)"
                          : "INSERT INTO game_row_columns (row_in_date, name, value) VALUES ($1, $2, $3) "
                            "ON CONFLICT (row_in_date, name) DO UPDATE SET value = excluded.value";
    // One round trip per column; the SQL text is the same each time, so the connection prepares it
    // once. An empty map writes nothing and succeeds.
    for (const auto& [name, value] : columns) {
      BACKEND_EXEC(db, sql, {Param(rowInDate), Param(name), Param(static_cast<std::int64_t>(value))});
    }
    return Ok();
  }

  static Status CountRanked(PgConnection& db, const std::string& rankId, long long added) {
    // added may be negative: a total of 10 with -1 becomes 9. The addition happens in the database
    // under the row's lock, so concurrent changes are not lost. The caller supplies the
    // transaction that ties it to the entries counted.
    BACKEND_EXEC(db,
                 "INSERT INTO rank_counts AS c (rank_id, total) VALUES ($1, $2) "
                 "ON CONFLICT (rank_id) DO UPDATE SET total = c.total + excluded.total",
                 {Param(rankId), Param(static_cast<std::int64_t>(added))});
    return Ok();
  }

  // One batch of seeded accounts, each column an array parameter.
  struct SeedArrays {
    // The elements at one position in all five literals describe one account, so the arrays must
    // be equally long; unnest would pad a shorter one with NULL.
    std::string inDates, nicknames, folded, rows, scores;
  };

  static Status SeedBatch(PgConnection& db, const SeedArrays& seed, Time now, const std::string& rankId) {
    // One time for everything in the seeding, so equal scores can be told apart only by
    // reached_order.
    const PgParam at = Param(Micros(now));
    BACKEND_RUN(accounts, db,
                "INSERT INTO accounts (in_date, nickname, nickname_folded, created_at) "
                "SELECT a, n, f, $4 FROM unnest($1::text[], $2::text[], $3::text[]) AS t(a, n, f)",
                {seed.inDates, seed.nicknames, seed.folded, at});
    BACKEND_RUN(rows, db,
                "INSERT INTO game_rows (in_date, table_name, owner_in_date, created_at, updated_at) "
                "SELECT r, 'Leaderboard', a, $3, $3 FROM unnest($1::text[], $2::text[]) AS t(a, r)",
                {seed.inDates, seed.rows, at});
    BACKEND_RUN(columns, db,
                "INSERT INTO game_row_columns (row_in_date, name, value) "
                "SELECT r, 'rich', s FROM unnest($1::text[], $2::bigint[]) AS t(r, s)",
                {seed.rows, seed.scores});
    // The score was already written to the game row and goes into the rank table as well, as a
    // post would do. ORDER BY the array position hands out sequence numbers in seeding order, so
    // of two equal scores the one made first ranks higher.
    BACKEND_RUN(ranks, db,
                "INSERT INTO rank_scores (rank_id, owner_in_date, score, reached_at, reached_order) "
                "SELECT $3, a, s, $4, nextval('rank_reached_order') FROM unnest($1::text[], $2::bigint[]) "
                "WITH ORDINALITY AS t(a, s, i) ORDER BY i",
                {seed.inDates, seed.scores, Param(rankId), at});
    for (const PgResult* result : {&accounts, &rows, &columns, &ranks}) {
      if (result->IsUniqueViolation()) return InternalError("A seeded account is already in the database.");
    }
    return Ok();
  }

  // The rank row a statement selected (rank, score, nickname, owner).
  static Result<std::optional<RankRow>> RankedRow(const PgResult& selected) {
    // No selected row means no rank, which is an empty answer and not an error.
    if (selected.Rows() == 0) return std::optional<RankRow>();
    return std::optional<RankRow>(
        RankRow{selected.Int(0, 0), selected.Int(0, 1), selected.OptionalText(0, 2), selected.Text(0, 3)});
  }

  // Declared before the gatherers, so it is destroyed after them; their callbacks borrow from it.
  PgPool pool_;
  const std::chrono::microseconds groupCommitWindow_;  // 0: every post is its own statement
  // Guards the map alone; each gatherer has its own mutex for its posts.
  std::mutex groupsMutex_;
  // Entries are added but not removed while the storage lives, which keeps the references
  // ScoreGroup returns valid outside the lock.
  std::map<std::string, std::unique_ptr<GroupCommit>> scoreGroups_;
};

}  // namespace

// The pool connects only on demand, so the migration's borrow is also the first test of the
// connection string. If it fails, the storage is destroyed and only the error reaches the caller.
Result<std::unique_ptr<Storage>> OpenPostgresStorage(const std::string& conninfo, size_t maxConnections,
                                                     std::chrono::microseconds groupCommitWindow) {
  // Kept as the concrete type at first because Open is called on it before it is handed out as a
  // plain Storage.
  auto storage = std::make_unique<PostgresStorage>(conninfo, maxConnections, groupCommitWindow);
  if (auto status = storage->Open(); !status) return status.error();
  return std::unique_ptr<Storage>(std::move(storage));
}

}  // namespace backend::storage
