// A game whose access tokens live five seconds, played for a minute of the server's and the
// game's time: every purchase is credited and every total reaches the ranking, and the login
// screen never comes back.

#include "backend/clock.h"
#include "real_backend_scene.h"

namespace {

using platform::backend::Answer;

class ShortSessionGameTest : public RealBackEndSceneTest {
 protected:
  void SetUp() override {
    Start([](backend::ServiceConfig& config) { config.accessTokenLifetime = std::chrono::seconds(5); }, clock);
  }
  std::shared_ptr<backend::ManualClock> clock =
      std::make_shared<backend::ManualClock>(backend::FromUnixSeconds(1'790'000'000));
};

TEST_F(ShortSessionGameTest, RankingAndPurchasesKeepWorkingForAMinute) {
  engine.log().StartCapture();
  ASSERT_TRUE(phone->GuestLogin("note").IsSuccess());
  ASSERT_TRUE(phone->CreateNickname("Shorty").IsSuccess());
  store->Ready();
  int coins = property->GetCoin();
  for (int second = 0; second < 60; second += 6) {
    SCOPED_TRACE("second " + std::to_string(second));
    clock->Advance(std::chrono::seconds(6));
    Settle(6.0);
    EXPECT_EQ(store->Pay(kCoin1, SignedReceipt(kCoin1)), platform::PurchaseProcessingResult::Complete);
    coins += 5000;
    Settle();
    EXPECT_EQ(property->GetCoin(), coins);
  }
  const Answer ranks = phone->RankList(VantrelBackEnd::RankTableId(), 10);
  ASSERT_TRUE(ranks.IsSuccess()) << ranks.ToString();
  const nlohmann::json rows = ranks.FlattenBody().value("rows", nlohmann::json::array());
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows[0].value("score", -1LL), coins) << rows.dump();
  EXPECT_FALSE(Logged(VantrelBackEnd::kBackToLoginLog));
}

}  // namespace
