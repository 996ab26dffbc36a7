#pragma once
// The ranking panel: the first 100 places of the rich rank in five pages of 20 rows, and the
// signed-in account's own rank and highest coins. A back-aware panel: shown, it is on the
// back-key stack, and the back key hides it.
//
// Every request goes through the client's request queue, so answers arrive on the main
// thread in the order asked. Only the answer of the latest page request fills the list: one
// for a page the player has already left is dropped, so the list never shows two pages.

#include <cstdint>

#include "ui/BackButtonSupportBehaviour.h"

namespace engine {
class Button;
class GameObject;
class Label;
}  // namespace engine

namespace platform::backend {
class Answer;
}

class RankPanel : public BackButtonSupportBehaviour {
  ENGINE_COMPONENT(RankPanel)
 public:
  static constexpr int kRowsPerPage = 20;  // the limit of every list request
  static constexpr int kLastPage = 5;
  static constexpr int kStartingScore = 1000;     // every new account posts it
  static constexpr long long kLookupScore = 992;  // the by-score lookup for that score
  static constexpr float kFetchNoticeSeconds = 5;
  static constexpr const char* kFetchNotice = "fetch rank data...";
  static constexpr const char* kMyRankPrefix = "MY Rank: ";
  static constexpr const char* kMyScorePrefix = "MY Highest Coins: ";

  // --- wired in the scene ---
  engine::GameObject* rankCellTemplate = nullptr;  // carries a RankCell; copied once per row
  engine::GameObject* contentView = nullptr;       // the rows, top first
  engine::Label* myRankLabel = nullptr;
  engine::Label* myScoreLabel = nullptr;
  engine::Label* pageLabel = nullptr;  // "1 / 5"
  engine::Button* leftPageButton = nullptr;
  engine::Button* rightPageButton = nullptr;
  float rowHeight = 56;  // design pixels from one row's top to the next

  int currentPage = 1;  // 1..kLastPage

  void MakeRankList();  // clears the list; asks for page 1 and the account's own rank
  void Refresh();       // the page label and the page buttons
  void LeftButtonAction();
  void RightButtonAction();

  void OnEnable() override;
  void RemapReferences(const engine::CloneMap& map) override;
  void InspectorFields(nlohmann::json& out) const override;

 private:
  void RequestPage(int offset);
  void OnPage(std::uint64_t request, const platform::backend::Answer& answer);
  void OnMyRank(const platform::backend::Answer& answer);
  void OnLookup(const platform::backend::Answer& answer);
  void ClearList();
  void AddCell(int rank, const std::string& nickname, int score, bool own);
  void ShowMyLines(int rank, long long score);

  std::uint64_t latestPageRequest_ = 0;  // the page request whose answer the list waits for
};
