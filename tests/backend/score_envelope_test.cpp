// The leaderboard's bound on a score: its constants are the game's own figures, a lucky and
// fast player stays inside it, a jump no play could make is refused.

#include "backend/score_envelope.h"

#include <climits>
#include <fstream>
#include <sstream>

#include "account/VantrelBackEnd.h"
#include "backend/backend_fixture.h"
#include "backend/storage/operator_records.h"
#include "foundation/GameProperty.h"
#include "slot/RaceMathematics.h"
#include "slot/SlotMachine.h"
#include "slot/SlotMathematics.h"
#include "store/AdsConstants.h"
#include "store/CatalogText.h"
#include "support/game_test.h"

namespace backend_test {
namespace {

using namespace std::chrono_literals;
namespace envelope = backend::envelope;

std::string ReadResource(const std::string& name) {
  std::ifstream in(kResources + "/" + name);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

int Symbols(const char* key) { return nlohmann::json::parse(ReadResource("settings.json"))["slot"][key].get<int>(); }

TEST(ScoreEnvelope, ItsConstantsAreWhatTheGameComputes) {
  using SlotMathematics::ComputeFigures;
  EXPECT_EQ(envelope::kLargestCoinWinInBets,
            ComputeFigures(SlotGameType::NORMAL, Symbols("normalSymbols")).largestWinInBets);
  EXPECT_EQ(envelope::kLargestCouponWinInBets,
            std::max(ComputeFigures(SlotGameType::VIP, Symbols("vipSymbols")).largestWinInBets,
                     ComputeFigures(SlotGameType::VVIP, Symbols("vvipSymbols")).largestWinInBets));
  EXPECT_EQ(envelope::kCoinsPerCoupon, SlotMathematics::kCoinsPerCoupon);
  EXPECT_EQ(envelope::kRaceCards, RaceMathematics::kCardCount);
  EXPECT_EQ(envelope::kShortestSpin, std::chrono::milliseconds(static_cast<int>(SlotMachine::MaxRouletteTime * 1000)));
  EXPECT_EQ(envelope::kDailyFreeCoupons, 2 * (AdsConstants::MaxVipTryCount + AdsConstants::MaxVVipTryCount));
  EXPECT_EQ(envelope::kDailyFreeCoins, 100 * AdsConstants::MaxCoinTryCount);
  for (int stake : {0, 7, 8, 15, 16, 1024, 8192, INT_MAX}) {
    EXPECT_EQ(envelope::CouponPrize(stake), RaceMathematics::CouponPrize(stake)) << stake;
  }
  // Every product of the shipped catalog brings what the server counts for it.
  const std::string catalog = ReadResource("iapInfo");
  const auto lines = catalog_text::SplitLines(catalog);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const auto fields = catalog_text::SplitFields(lines[i]);
    if (fields.size() < 3) continue;
    SCOPED_TRACE(fields[0]);
    const std::string& category = fields[1];
    const long long reward = std::stoll(std::string(fields[2]));
    const envelope::ProductReward counted = envelope::RewardOf(std::string(fields[0]));
    if (category.rfind("COIN", 0) == 0) {
      EXPECT_EQ(counted.coins, reward);
    } else if (category.find("VIP") != std::string::npos) {
      EXPECT_EQ(counted.coupons, reward);
    } else {
      EXPECT_EQ(counted.coins + counted.coupons, 0);
    }
  }
}

// Purchases raise the bound by what they bring: coins as they are, coupons at the most one
// coupon can win.
TEST(ScoreEnvelope, PurchasesRaiseTheLimitByWhatTheyBring) {
  const backend::Time made = backend::FromUnixSeconds(1'800'000'000);
  backend::storage::ScoreHistory history;
  history.accountCreated = made;
  const auto now = made + 1h;
  const std::int64_t none = envelope::ScoreLimit(history, now);
  history.creditedProducts = {"com.vantrel.berrimax.coin3"};
  EXPECT_EQ(envelope::ScoreLimit(history, now), none + 300000);
  history.creditedProducts = {"com.vantrel.berrimax.vip1"};
  EXPECT_GE(envelope::ScoreLimit(history, now), none + 5 * 8 * 58 * 32);
  // Time since the best adds spins; a best reached just now adds one.
  history.creditedProducts.clear();
  history.bestScore = 100000;
  history.bestReachedAt = now;
  EXPECT_LT(envelope::ScoreLimit(history, now), envelope::ScoreLimit(history, now + 1h));
}

class ScoreEnvelopeLadder : public GameTest {};

// The ladder's top step, as the game's own bet reads it at a best score.
TEST_F(ScoreEnvelopeLadder, TheLargestBetIsTheGamesOwn) {
  for (int best : {-1, 0, 999, 1000, 1024, 4096, 50000, 1'000'000, INT_MAX}) {
    VantrelBackEnd::bestScore = best;
    GameProperty::Instance()->SetBetting(INT_MAX);
    EXPECT_EQ(envelope::LargestBet(best), GameProperty::Instance()->GetBetting()) << best;
  }
}

class ScoreEnvelopeRoute : public OnEveryStorage {
 protected:
  Answer Post(const Player& player, const std::string& row, int score) {
    return Send("PUT", "/v1/ranks/" + kRankId + "/score",
                {{"table", "Leaderboard"}, {"rowInDate", row}, {"columns", {{"rich", score}}}}, player.access);
  }
};

// The luckiest play there is, as fast as the machine turns: every spin at the ladder's top
// bet wins the largest win of a coin spin and all five race cards, and the total is posted
// after each one. The figures come from the game's own mathematics.
TEST_P(ScoreEnvelopeRoute, TheLuckiestFastestPlayerStaysInside) {
  const Player player = NewGuest();
  const std::string row = LeaderboardRow(player);
  const long long winInBets =
      SlotMathematics::ComputeFigures(SlotGameType::NORMAL, Symbols("normalSymbols")).largestWinInBets
      << RaceMathematics::kCardCount;
  long long coins = 1000, best = -1;
  for (int spin = 0; spin < 6; ++spin) {
    clock_->Advance(3500ms);
    const long long bet = envelope::LargestBet(best);
    coins = std::min<long long>(INT_MAX, coins - bet + winInBets * bet);
    Answer posted = Post(player, row, static_cast<int>(coins));
    ASSERT_EQ(posted.status, 200) << "spin " << spin << ": " << posted.body.dump();
    best = coins;
  }
  EXPECT_EQ(coins, INT_MAX);  // where such luck ends
}

TEST_P(ScoreEnvelopeRoute, AJumpNoPlayCouldMakeIsRefused) {
  const std::string guestId = backend::RandomHex(16);
  Player player = GuestLogin(guestId);
  const std::string row = LeaderboardRow(player);
  Answer jump = Post(player, row, INT_MAX);
  EXPECT_EQ(jump.status, 400);
  EXPECT_EQ(jump.ErrorCode(), "ScoreOutOfReach");
  EXPECT_EQ(Post(player, row, 5000).status, 200);
  clock_->Advance(10s);  // three spins at most
  Answer again = Post(player, row, 50'000'000);
  EXPECT_EQ(again.status, 400);
  EXPECT_EQ(again.ErrorCode(), "ScoreOutOfReach");
  EXPECT_EQ(Post(player, row, 4000).status, 200);  // lower than the best: nothing to check

  clock_->Advance(std::chrono::hours(7 * 24));  // a week of play reaches it
  player = GuestLogin(guestId);
  EXPECT_EQ(Post(player, row, 50'000'000).status, 200);
}

// A score post reads the caller's history with its token: the same history, ban and refusals
// as the two lookups one after the other, for an account with nothing yet, one with a best
// score and two orders (several rows on the joined read), and a banned one.
TEST_P(ScoreEnvelopeRoute, TheHistoryReadWithTheTokenIsTheHistoryReadAlone) {
  backend::storage::Storage& storage = service_->Storage();
  const Player fresh = NewGuest();
  const Player buyer = NewGuest();
  const std::string row = LeaderboardRow(buyer);
  clock_->Advance(3500ms);
  ASSERT_EQ(Post(buyer, row, 5000).status, 200);
  for (const char* order : {"GPA.1", "GPA.2"}) {
    ASSERT_TRUE(storage.RecordReceiptOrder(order, buyer.inDate, "coin_pack_1", clock_->Now()));
  }
  const Player banned = NewGuest();
  backend::storage::OperatorRecords records(storage.Sql());
  ASSERT_TRUE(records.Ban(banned.inDate, "coin editing", {"alice", "ban", banned.inDate}, clock_->Now()));

  for (const Player* player : {&fresh, &buyer, &banned}) {
    const std::string hash = backend::Sha256Hex(player->access);
    auto alone = storage.OwnerOfAccessToken(hash, clock_->Now());
    auto history = storage.FindScoreHistory(kRankId, player->inDate);
    std::optional<backend::storage::ScoreHistory> withToken;
    auto owner = storage.OwnerWithScoreHistory(hash, clock_->Now(), kRankId, &withToken);
    ASSERT_TRUE(alone && history && owner);
    ASSERT_TRUE(*owner && *alone && *history && withToken) << player->inDate;
    EXPECT_EQ((*owner)->account, player->inDate);
    EXPECT_EQ((*owner)->banReason, (*alone)->banReason);
    EXPECT_EQ(withToken->accountCreated, (*history)->accountCreated);
    EXPECT_EQ(withToken->bestScore, (*history)->bestScore);
    EXPECT_EQ(withToken->bestReachedAt, (*history)->bestReachedAt);
    EXPECT_EQ(withToken->creditedProducts, (*history)->creditedProducts);
  }
  EXPECT_EQ(storage.FindScoreHistory(kRankId, buyer.inDate).value()->creditedProducts.size(), 2u);
  EXPECT_EQ(Post(banned, LeaderboardRow(fresh), 10).status, 403);

  std::optional<backend::storage::ScoreHistory> none;
  auto unknown = storage.OwnerWithScoreHistory(backend::Sha256Hex("no such token"), clock_->Now(), kRankId, &none);
  ASSERT_TRUE(unknown);
  EXPECT_FALSE(*unknown);
}

BACKEND_ON_EVERY_STORAGE(ScoreEnvelopeRoute);

}  // namespace
}  // namespace backend_test
