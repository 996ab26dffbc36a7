// The ranking panel: pages, the own lines with the 992 lookup, and a superseded page dropped.

#include <gtest/gtest.h>

#include "account/RankPanel.h"
#include "account/account_scene.h"
#include "engine/scene/transform.h"
#include "engine/ui/image.h"

namespace {

// Drives the ranking panel through its buttons in the account scene, then checks the labels, the
// list cells and the requests that reached the scripted backend. A test queues answers by call
// name before the press that asks for them, lets Settle deliver them and reads the outcome back
// from the scene. Answers queued under one name are used up in order, so the order of the Script
// lines decides which page gets which rows. Whatever is checked between a press and Settle is the
// state before the answer came.
const std::string kPanel = "Canvas/RankPanel";

// A flattened-to-be rank answer: rows of rank, score, nickname from `first` on.
Answer RankRows(int first, int count, int topScore = 100000) {
  // Made an array explicitly so that a count of 0 gives an empty list of rows, not a null value.
  nlohmann::json rows = nlohmann::json::array();
  // Scores fall by one per rank, so each row can be told apart: first 21 and i 0 give rank 21,
  // score 100000 - 21 = 99979 and nickname p21.
  for (int i = 0; i < count; ++i)
    rows.push_back({{"rank", {{"N", std::to_string(first + i)}}},
                    {"score", {{"N", std::to_string(topScore - first - i)}}},
                    {"nickname", {{"S", "p" + std::to_string(first + i)}}},
                    {"inDate", {{"S", "d"}}}});
  return Answer::Success({{"rows", rows}, {"totalCount", 100}});
}

// The extra pair of braces round the row makes "rows" an array holding one object; without it
// "rows" would itself become the object.
Answer OwnRow(int rank, int score) {
  return Answer::Success(
      {{"rows", {{{"rank", {{"N", std::to_string(rank)}}}, {"score", {{"N", std::to_string(score)}}}}}}});
}

class RankPanelTest : public AccountSceneTest {
 protected:
  // The panel pointer is read from the scene, so Build has to run first.
  void SetUp() override {
    AccountSceneTest::SetUp();
    Build();
    panel = scene.rankPanel;
  }
  void Open() { ASSERT_TRUE(Click("Canvas/RankButton")); }
  // Joins the two texts of each cell, in child order, so one comparison covers the rank, name and
  // score as well as the order of the rows.
  std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    for (engine::GameObject* cell : panel->contentView->children())
      rows.push_back(cell->Find("LeftText")->GetComponent<engine::Label>()->text + " " +
                     cell->Find("RightLabel")->GetComponent<engine::Label>()->text);
    return rows;
  }
  RankPanel* panel = nullptr;
};

TEST_F(RankPanelTest, OpeningShowsPageOneAndTheOwnLines) {
  backend->Script("RankList", RankRows(1, 20));
  backend->Script("OwnRank", OwnRow(1234, 1234567));
  Open();
  EXPECT_EQ(CountEvent("UI_rank"), 1);
  // The answer is still outstanding here, so the page count of 5 does not come from the totalCount
  // in it.
  EXPECT_EQ(Text(kPanel + "/PageRow/PageLabel"), "1 / 5");
  EXPECT_FALSE(panel->leftPageButton->interactable);
  EXPECT_TRUE(panel->rightPageButton->interactable);
  EXPECT_EQ(Text("Canvas/InformPanel/InformLabel"), "fetch rank data...");
  EXPECT_TRUE(Shown("Canvas/InformPanel"));
  Settle();
  EXPECT_FALSE(Shown("Canvas/InformPanel"));  // the first page hid it
  ASSERT_EQ(Rows().size(), 20u);
  EXPECT_EQ(Rows().front(), "1.p1 99,999");
  EXPECT_EQ(backend->LastArguments("RankList"),
            (nlohmann::json{{"rankId", VantrelBackEnd::RankTableId()}, {"limit", 20}, {"offset", 0}}));
  EXPECT_EQ(Text(kPanel + "/MyRankLabel"), "MY Rank: 1,234");
  EXPECT_EQ(Text(kPanel + "/MyScoreLabel"), "MY Highest Coins: 1,234,567");
  // Rows stack down from the top of the list, one row height apart.
  const auto& cells = panel->contentView->children();
  // The first cell minus the second gives a positive height, so this checks the downward direction
  // as well as the distance.
  EXPECT_FLOAT_EQ(cells[0]->transform().localPosition().y - cells[1]->transform().localPosition().y, panel->rowHeight);
  EXPECT_TRUE(Shown(kPanel));
  PressBack();
  EXPECT_FALSE(Shown(kPanel));
}

TEST_F(RankPanelTest, PagesStayWithinOneToFive) {
  Open();
  Settle();
  // Four presses go from page 1 to page 5 with no Settle between them; the page number moves on
  // the press, not on the answer.
  for (int page = 2; page <= 5; ++page) Click(kPanel + "/PageRow/RightPageButton");
  EXPECT_EQ(panel->currentPage, 5);
  EXPECT_FALSE(panel->rightPageButton->interactable);
  panel->RightButtonAction();  // refused by the action itself too
  EXPECT_EQ(panel->currentPage, 5);
  // Two steps back from 5 give page 3, whose offset is (3 - 1) * 20 = 40.
  Click(kPanel + "/PageRow/LeftPageButton");
  Click(kPanel + "/PageRow/LeftPageButton");
  Settle();
  EXPECT_EQ(panel->currentPage, 3);
  EXPECT_EQ(Text(kPanel + "/PageRow/PageLabel"), "3 / 5");
  EXPECT_EQ(backend->LastArguments("RankList")["offset"], 40);
  EXPECT_EQ(backend->LastArguments("RankList")["limit"], 20);
  // Sets the page directly and calls the action without the button, so it is the lower bound
  // inside the action that is tested, not the button's disabled state.
  panel->currentPage = 1;
  panel->LeftButtonAction();
  EXPECT_EQ(panel->currentPage, 1);
}

TEST_F(RankPanelTest, ShortAndEmptyPagesShowWhatCame) {
  // One answer for each page visited: a full one, one with three rows and one with none.
  backend->Script("RankList", RankRows(1, 20));
  backend->Script("RankList", RankRows(21, 3));
  backend->Script("RankList", Answer::Success({{"rows", nlohmann::json::array()}}));
  Open();
  Settle();
  Click(kPanel + "/PageRow/RightPageButton");
  Settle();
  EXPECT_EQ(Rows(), (std::vector<std::string>{"21.p21 99,979", "22.p22 99,978", "23.p23 99,977"}));
  Click(kPanel + "/PageRow/RightPageButton");
  Settle();
  // The three rows of the page before must go too, so an empty answer clears the list and does not
  // leave it alone.
  EXPECT_TRUE(Rows().empty());
}

// Two presses before the first page came: only the latest page fills the list.
TEST_F(RankPanelTest, ASupersededPageIsDropped) {
  // Opening asks for the first page and the two presses for the next two, so three requests are
  // under way before Settle. The first ranks 1, 21 and 41 show which answer filled the list; the
  // last one begins with the score 100000 - 41 = 99959.
  backend->Script("RankList", RankRows(1, 20));
  backend->Script("RankList", RankRows(21, 20));
  backend->Script("RankList", RankRows(41, 20));
  Open();
  Click(kPanel + "/PageRow/RightPageButton");
  Click(kPanel + "/PageRow/RightPageButton");
  Settle();
  const auto rows = Rows();
  ASSERT_EQ(rows.size(), 20u);
  EXPECT_EQ(rows.front(), "41.p41 99,959");
}

TEST_F(RankPanelTest, TheStartingScoreTakesItsPlaceFromTheLookupAt992) {
  // An own score of 1000 sets off a second lookup by score. The two answers differ in both values,
  // so a mix-up would show: the rank 17 must come from the lookup, while the score stays at 1000
  // and does not become 990.
  backend->Script("OwnRank", OwnRow(50, 1000));
  backend->Script("RankByScore", OwnRow(17, 990));
  Open();
  Settle();
  EXPECT_EQ(backend->LastArguments("RankByScore")["score"], 992);
  EXPECT_EQ(Text(kPanel + "/MyRankLabel"), "MY Rank: 17");
  EXPECT_EQ(Text(kPanel + "/MyScoreLabel"), "MY Highest Coins: 1,000");
}

TEST_F(RankPanelTest, NoOwnRankKeepsTheLinesAsTheyWere) {
  backend->Script("OwnRank", OwnRow(3, 4000));
  Open();
  Settle();
  PressBack();
  // Queued after the first opening has settled, so the second opening gets the failure and the
  // lines still hold rank 3 and 4,000 from the first.
  backend->Script("OwnRank", Answer::Failure("404", "NotFoundException", "unranked"));
  Open();
  Settle();
  EXPECT_EQ(Text(kPanel + "/MyRankLabel"), "MY Rank: 3");
  EXPECT_EQ(Text(kPanel + "/MyScoreLabel"), "MY Highest Coins: 4,000");
}

// The player's own row on the page is lit, and fills the own lines even when the own-rank
// call brings nothing; the other rows keep the plain look.
TEST_F(RankPanelTest, TheOwnRowIsLitAndFillsTheOwnLines) {
  Answer page = RankRows(1, 5);
  nlohmann::json body = page.Body();
  // Index 2 is the third row, with rank 3 and score 100000 - 1 - 2 = 99997, the values the own
  // lines must show. Its inDate is made to match the account's, while the other rows keep "d".
  body["rows"][2]["inDate"] = {{"S", "mine"}};
  backend->SetAccountInDate("mine");
  backend->Script("RankList", Answer::Success(body));
  backend->Script("OwnRank", Answer::Failure("404", "NotFoundException", "unranked"));
  Open();
  Settle();
  const auto& cells = panel->contentView->children();
  ASSERT_EQ(cells.size(), 5u);
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const auto* band = cells[i]->Find("Band")->GetComponent<engine::Image>();
    // Compares two truths, so it fails both when the own row is left white and when any other row
    // is coloured.
    EXPECT_EQ(band->color != engine::Color::White(), i == 2) << "row " << i + 1;
  }
  EXPECT_EQ(Text(kPanel + "/MyRankLabel"), "MY Rank: 3");
  EXPECT_EQ(Text(kPanel + "/MyScoreLabel"), "MY Highest Coins: 99,997");
}

// A page that failed is said with the answer's own words, as the other calls say a fault.
TEST_F(RankPanelTest, AFailedPageShowsTheFaultInsteadOfAnEmptyList) {
  backend->Script("RankList", Answer::Failure("408", "ClientRequestFailure", "Could not reach the server."));
  Open();
  Settle();
  EXPECT_TRUE(Rows().empty());
  EXPECT_TRUE(Shown("Canvas/InformText"));
  EXPECT_EQ(Text("Canvas/InformText/Rise/Text"), "Could not reach the server.");
}

}  // namespace
