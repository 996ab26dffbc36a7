// The rank table over Leaderboard.rich: score posts keep the best, lists page through ranks
// 1..N, ties go to whoever reached the score first.
#include <charconv>
#include <cstdint>
#include <limits>

#include "backend/json_body.h"
#include "backend/score_envelope.h"
#include "backend/service_core.h"
#include "backend/wire_values.h"

namespace backend {

namespace {

constexpr int kDefaultLimit = 20;
constexpr int kMaxLimit = 100;
// Deeper than any real leaderboard is paged; keeps the rank arithmetic far from overflow.
constexpr long long kMaxOffset = 1'000'000;
// Ranked scores are 32-bit column values; a lookup outside their range is a client fault.
constexpr long long kMinScore = std::numeric_limits<std::int32_t>::min();
constexpr long long kMaxScore = std::numeric_limits<std::int32_t>::max();

// The wire key inDate carries the row's ownerInDate.
nlohmann::json WireRank(const storage::RankRow& row) {
  return {{"rank", WireNumber(row.rank)},
          {"score", WireNumber(row.score)},
          {"nickname", WireText(row.nickname)},
          {"inDate", WireText(row.ownerInDate)}};
}

// A whole decimal number from the query, or fallback when the parameter is absent.
Result<long long> QueryNumber(const Request& request, const char* name, std::optional<long long> fallback) {
  auto found = request.query.find(name);
  if (found == request.query.end()) {
    // Passing nullopt as the fallback makes the parameter mandatory, as RankByScore does for its
    // score.
    if (fallback) return *fallback;
    return BadParameter(std::string("The query parameter '") + name + "' is missing.");
  }
  const std::string& text = found->second;
  long long value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars accepts a minus sign but no plus sign or leading space. The end test refuses "12a",
  // and a number too large for long long sets error.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
    return BadParameter(std::string("The query parameter '") + name + "' must be a whole number.");
  }
  return value;
}

// A score above the best so far must be one that play could have reached by now
// (score_envelope.h); a lower one changes nothing and needs no check.
Status ScoreReachable(const std::optional<storage::ScoreHistory>& history, const Clock& clock, std::int64_t score) {
  // Without a history the score passes here and the storage write decides the outcome. Without a
  // best score 0 is the baseline, so a first positive score is checked too. With a best of 500, a
  // post of 500 passes at once and 501 is compared with the limit.
  if (!history || score <= history->bestScore.value_or(0)) return Ok();
  if (score > envelope::ScoreLimit(*history, clock.Now())) {
    return ScoreOutOfReach("This score is more than play could have won by now.");
  }
  return Ok();
}

// Gives a single row the same "rows" list that RankList uses; without a row the list is empty
// rather than null.
nlohmann::json RowsOf(const std::optional<storage::RankRow>& row) {
  nlohmann::json rows = nlohmann::json::array();
  if (row) rows.push_back(WireRank(*row));
  return nlohmann::json{{"rows", std::move(rows)}};
}

}  // namespace

// Checks the rank id, then the body, then whether the score is reachable, and only then writes, so
// a refused post leaves the rank table as it was. Whether the row exists and belongs to the caller
// is learned from the write's outcome.
Result<nlohmann::json> ServiceCore::UpdateRankScore(const Call& call) {
  if (auto known = CheckRankId(call); !known) return known.error();
  auto tableName = RequireText(call.body, "table");
  if (!tableName) return tableName.error();
  auto rowInDate = RequireText(call.body, "rowInDate");
  if (!rowInDate) return rowInDate.error();
  if (*tableName != kLeaderboardTable) return BadParameter("This rank table ranks the table Leaderboard.");
  // The table is looked up by the constant, not by the client's text, and the columns are read
  // against that table's definition.
  auto columns = Columns(*FindGameTable(kLeaderboardTable), call.body);
  if (!columns) return columns.error();
  auto score = columns->find(kRankedColumn);
  if (score == columns->end()) return BadParameter("The score must be given as the column 'rich'.");
  std::optional<storage::ScoreHistory> history;
  // A history that came with the call is used as it is and spares the query; otherwise it is read
  // for this account, and a storage error ends the post.
  if (call.scoreHistory) {
    history = *call.scoreHistory;
  } else {
    auto found = storage_->FindScoreHistory(config_.rankTableId, call.account);
    if (!found) return found.error();
    history = std::move(*found);
  }
  if (auto reachable = ScoreReachable(history, *clock_, score->second); !reachable.ok()) return reachable.error();
  auto raised = storage_->RaiseRankScore(config_.rankTableId, kLeaderboardTable, *rowInDate, call.account,
                                         kRankedColumn, score->second, clock_->Now());
  if (!raised) return raised.error();
  if (*raised == storage::WriteOutcome::NotFound) return NotFound("There is no Leaderboard row with this key.");
  if (*raised == storage::WriteOutcome::Forbidden) return Forbidden("This row belongs to another account.");
  // Outcomes other than the two above answer the same empty object, so the reply does not say
  // whether the best score changed.
  return nlohmann::json::object();
}

Result<nlohmann::json> ServiceCore::RankList(const Call& call) {
  if (auto known = CheckRankId(call); !known) return known.error();
  auto limit = QueryNumber(call.request, "limit", kDefaultLimit);
  if (!limit) return limit.error();
  auto offset = QueryNumber(call.request, "offset", 0);
  if (!offset) return offset.error();
  // Checked while still a long long: casting to int first could turn a huge limit into one that
  // looks valid. A limit of 0 or 101 is an error and is not clamped.
  if (*limit < 1 || *limit > kMaxLimit) return BadParameter("The limit must be from 1 to 100.");
  if (*offset < 0) return BadParameter("The offset must not be negative.");
  if (*offset > kMaxOffset) return BadParameter("The offset may be at most 1000000.");
  auto page = storage_->ListRanks(config_.rankTableId, static_cast<int>(*limit), *offset);
  if (!page) return page.error();
  // Created as an array explicitly, because a default json value with no rows added would be sent
  // as null.
  nlohmann::json rows = nlohmann::json::array();
  for (const storage::RankRow& row : page->rows) rows.push_back(WireRank(row));
  return nlohmann::json{{"rows", std::move(rows)}, {"totalCount", page->totalCount}};
}

Result<nlohmann::json> ServiceCore::OwnRank(const Call& call) {
  if (auto known = CheckRankId(call); !known) return known.error();
  auto row = storage_->OwnRank(config_.rankTableId, call.account);
  if (!row) return row.error();
  // The outer result tells whether storage answered, the inner optional whether there is a row.
  // Here a missing row is an error, whereas RankByScore answers it with an empty list.
  if (!*row) return NotFound("This account has no rank yet.");
  return RowsOf(*row);
}

Result<nlohmann::json> ServiceCore::RankByScore(const Call& call) {
  if (auto known = CheckRankId(call); !known) return known.error();
  auto score = QueryNumber(call.request, "score", std::nullopt);
  if (!score) return score.error();
  // QueryNumber accepts the full long long range, so 2147483648 parses but is refused here before
  // it reaches storage.
  if (*score < kMinScore || *score > kMaxScore) {
    return BadParameter("The query parameter 'score' must be a 32-bit integer.");
  }
  auto row = storage_->RankAtOrBelow(config_.rankTableId, *score);
  if (!row) return row.error();
  return RowsOf(*row);
}

}  // namespace backend
