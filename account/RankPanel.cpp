/*
 * Turns back-end answers into the rows and labels of the ranking screen. Enabling the panel starts
 * two separate requests, the first page and the account's own rank; the page buttons later repeat
 * only the page request. Each callback holds the panel weakly, so an answer for a destroyed panel
 * does nothing. A page answer must also carry the number in latestPageRequest_ to fill the list,
 * while own-rank answers have no such check. Both kinds can write the own rank and score labels,
 * and the last one to arrive wins.
 */
#include "account/RankPanel.h"

#include <algorithm>
#include <climits>
#include <nlohmann/json.hpp>

#include "account/RankCell.h"
#include "account/VantrelBackEnd.h"
#include "engine/engine.h"
#include "engine/scene/inspector.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "foundation/Extensions.h"
#include "foundation/Util.h"
#include "platform/backend/client.h"
#include "ui/InformPanel.h"
#include "ui/InformText.h"
#include "ui/UIController.h"

namespace {

using platform::backend::Answer;
using platform::backend::Client;
using Vantrel::Util::ToFormattedThousands;

// The flattened "rows" of a successful answer; empty otherwise.
nlohmann::json Rows(const Answer& answer) {
  // A failed answer and one without a "rows" array both come back as an empty array, so callers
  // need only test for emptiness.
  if (!answer.IsSuccess()) return nlohmann::json::array();
  nlohmann::json flat = answer.FlattenBody();
  if (!flat.contains("rows") || !flat["rows"].is_array()) return nlohmann::json::array();
  return flat["rows"];
}

long long Integer(const nlohmann::json& row, const char* key) {
  // A missing key or a value that is not a JSON number reads as 0. The text "1200" therefore gives
  // 0, while the number 1200 gives 1200.
  if (!row.is_object() || !row.contains(key)) return 0;
  const nlohmann::json& value = row[key];
  return value.is_number() ? value.get<long long>() : 0;
}

std::string Text(const nlohmann::json& row, const char* key) {
  if (!row.is_object() || !row.contains(key) || !row[key].is_string()) return "";
  return row[key].get<std::string>();
}

// The rank and score of a row, which a 32-bit leaderboard always fits.
int Int(long long value) { return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX)); }

// Null when there is no UIController or it has no inform panel, so each caller tests the result
// before using it.
InformPanel* Notice() {
  UIController* hub = UIController::Instance();
  return hub ? hub->informPanel : nullptr;
}

}  // namespace

void RankPanel::OnEnable() {
  BackButtonSupportBehaviour::OnEnable();
  // The page is reset before Refresh, which derives the label and the buttons from it: "1 / 5",
  // left off, right on. Reopening the panel thus starts at the first page again.
  currentPage = 1;
  MakeRankList();
  Refresh();
}

void RankPanel::MakeRankList() {
  if (InformPanel* notice = Notice()) notice->Show(kFetchNotice, kFetchNoticeSeconds);
  ClearList();
  // The offset is fixed at 0 whatever currentPage says, so a caller must set currentPage to 1 as
  // OnEnable does, or the label and the rows would disagree.
  RequestPage(0);
  const auto client = VantrelBackEnd::GetClient();
  if (!client) return;
  engine::Weak<RankPanel> self(this);
  const std::string rankId = VantrelBackEnd::RankTableId();
  client->Queue().Enqueue([rankId](Client& c) { return c.OwnRank(rankId); },
                          [self](Answer answer) {
                            if (RankPanel* panel = self.get()) panel->OnMyRank(answer);
                          });
}

void RankPanel::Refresh() {
  if (pageLabel) pageLabel->text = std::to_string(currentPage) + " / " + std::to_string(kLastPage);
  if (leftPageButton) leftPageButton->interactable = currentPage > 1;
  if (rightPageButton) rightPageButton->interactable = currentPage < kLastPage;
}

void RankPanel::LeftButtonAction() {
  // The limits are tested here too and not only through the button's interactable state, because
  // this method is public and can be called directly.
  if (currentPage <= 1) return;
  --currentPage;
  ClearList();
  // The offset is the number of rows on the pages before this one. Going from page 4 to page 3
  // asks for (3 - 1) * 20 = 40, so 40 places are skipped.
  RequestPage((currentPage - 1) * kRowsPerPage);
  Refresh();
}

void RankPanel::RightButtonAction() {
  if (currentPage > kLastPage - 1) return;
  ++currentPage;
  ClearList();
  RequestPage((currentPage - 1) * kRowsPerPage);
  Refresh();
}

void RankPanel::RequestPage(int offset) {
  // The number goes up before the client is tested, so answers to older requests become stale even
  // when no new request can be sent. If page 1 was request 1 and the player moves on, request 2 is
  // the latest and the answer to request 1 fails the comparison in OnPage.
  const std::uint64_t request = ++latestPageRequest_;
  const auto client = VantrelBackEnd::GetClient();
  if (!client) return;
  engine::Weak<RankPanel> self(this);
  const std::string rankId = VantrelBackEnd::RankTableId();
  client->Queue().Enqueue([rankId, offset](Client& c) { return c.RankList(rankId, kRowsPerPage, offset); },
                          [self, request](Answer answer) {
                            if (RankPanel* panel = self.get()) panel->OnPage(request, answer);
                          });
}

void RankPanel::OnPage(std::uint64_t request, const Answer& answer) {
  // The notice is hidden before the stale test, so even an answer that is then dropped, or one
  // that failed, takes the fetch notice down.
  if (InformPanel* notice = Notice()) notice->Hide();
  if (request != latestPageRequest_) return;  // the player has moved on to another page
  if (!answer.IsSuccess()) {
    // Said as the other calls say a fault, rather than an empty list that looks like no players.
    UIController* hub = UIController::Instance();
    if (hub && hub->informText) hub->informText->ShowText(answer.Message());
    return;
  }
  const auto client = VantrelBackEnd::GetClient();
  // Without a client or a signed-in account this is empty, and the test below then marks no row as
  // the player's own. Otherwise a row lacking "inDate" would match, as Text gives "" for it.
  const std::string own = client ? client->AccountInDate() : "";
  for (const nlohmann::json& row : Rows(answer)) {
    const bool mine = !own.empty() && Text(row, "inDate") == own;
    const int rank = Int(Integer(row, "rank"));
    AddCell(rank, Text(row, "nickname"), Int(Integer(row, "score")), mine);
    // The page knows the player's place already; the own-rank answer says it again.
    if (mine) ShowMyLines(rank, Integer(row, "score"));
  }
}

void RankPanel::ShowMyLines(int rank, long long score) {
  if (myRankLabel) myRankLabel->text = kMyRankPrefix + ToFormattedThousands(rank);
  // The score arrives as a long long and is clamped to the int range before it is formatted.
  if (myScoreLabel) myScoreLabel->text = kMyScorePrefix + ToFormattedThousands(Int(score));
}

void RankPanel::OnMyRank(const Answer& answer) {
  const nlohmann::json rows = Rows(answer);
  if (rows.empty()) return;
  const long long score = Integer(rows[0], "score");
  // Any other score is shown with the rank that came with it. Only an account still at 1000 needs
  // the second request, whose answer goes to OnLookup.
  if (score != kStartingScore) {
    if (myRankLabel) myRankLabel->text = kMyRankPrefix + ToFormattedThousands(Int(Integer(rows[0], "rank")));
    if (myScoreLabel) myScoreLabel->text = kMyScorePrefix + ToFormattedThousands(Int(score));
    return;
  }
  // Every new account shares the starting score; its place is that of the first score at or
  // below 992.
  const auto client = VantrelBackEnd::GetClient();
  if (!client) return;
  engine::Weak<RankPanel> self(this);
  const std::string rankId = VantrelBackEnd::RankTableId();
  client->Queue().Enqueue([rankId](Client& c) { return c.RankByScore(rankId, kLookupScore); },
                          [self](Answer lookup) {
                            if (RankPanel* panel = self.get()) panel->OnLookup(lookup);
                          });
}

void RankPanel::OnLookup(const Answer& answer) {
  const nlohmann::json rows = Rows(answer);
  if (rows.empty()) return;
  // Only the rank is taken from the row found. That row may hold a different score, so the score
  // line shows kStartingScore instead.
  if (myRankLabel) myRankLabel->text = kMyRankPrefix + ToFormattedThousands(Int(Integer(rows[0], "rank")));
  if (myScoreLabel) myScoreLabel->text = kMyScorePrefix + ToFormattedThousands(kStartingScore);
}

void RankPanel::ClearList() {
  // AddCell places a row by counting the children already there, so the list is emptied before a
  // new page is requested.
  if (contentView) Vantrel::Extensions::DestroyChildren(contentView->transform());
}

// Rows stack downward from the top of the list, whatever the template's own place.
void RankPanel::AddCell(int rank, const std::string& nickname, int score, bool own) {
  if (!rankCellTemplate || !contentView) return;
  // Counted before the copy is made, because the copy itself becomes a child of contentView. The
  // first row must get index 0.
  const auto index = static_cast<float>(contentView->children().size());
  engine::GameObject* cell = engine::Instantiate(*rankCellTemplate, contentView);
  const float top = contentView->transform().size.y / 2;
  // Half a row is added because the position is that of the row's middle. With a list 1120 high,
  // top is 560, so rows of 56 sit at 560 - 28 = 532, then 560 - 84 = 476.
  cell->transform().SetLocalPosition({0, top - rowHeight * (index + 0.5f), 0});
  cell->SetActive(true);
  if (auto* rankCell = cell->GetComponent<RankCell>()) {
    rankCell->SetRank(rank, nickname, score);
    rankCell->ShowAsOwn(own);
  }
}

void RankPanel::RemapReferences(const engine::CloneMap& map) {
  // Each object reference that is wired in the scene has a line here. A new one needs its own
  // line, or a clone of the panel would keep the reference of its source.
  map.Remap(rankCellTemplate);
  map.Remap(contentView);
  map.Remap(myRankLabel);
  map.Remap(myScoreLabel);
  map.Remap(pageLabel);
  map.Remap(leftPageButton);
  map.Remap(rightPageButton);
}

void RankPanel::InspectorFields(nlohmann::json& out) const {
  Component::InspectorFields(out);
  out["rankCellTemplate"] = engine::RefPath(rankCellTemplate);
  out["contentView"] = engine::RefPath(contentView);
  out["myRankLabel"] = engine::RefPath(myRankLabel);
  out["myScoreLabel"] = engine::RefPath(myScoreLabel);
  out["pageLabel"] = engine::RefPath(pageLabel);
  out["leftPageButton"] = engine::RefPath(leftPageButton);
  out["rightPageButton"] = engine::RefPath(rightPageButton);
  out["currentPage"] = currentPage;
}
