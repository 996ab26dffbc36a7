// A game whose access tokens live five seconds keeps its ranking, its cloud rows and its
// purchases working for a minute of play: every expired token is renewed on the way.

#include <gtest/gtest.h>

#include "backend/clock.h"
#include "backend/service.h"
#include "engine/core/log.h"
#include "platform/backend/backend_client.h"
#include "platform/backend/service_under_test.h"
#include "platform/purchase/store_receipt.h"
#include "platform/scratch_dir.h"
#include "support/service_transport.h"

namespace {

using platform::backend::Answer;
using platform::backend::BackendClient;
using platform::backend::ClientFiles;

const std::filesystem::path kResources = std::filesystem::path(BERRIMAX_TEST_DIR) / ".." / "resources";

// Makes and signs a new order on each call. A signing failure is recorded with its reason, and the
// empty string returned then lets the test run on.
std::string Receipt(const std::string& productId) {
  std::string error;
  const platform::StoreOrder order = platform::NewStoreOrder("com.vantrel.berrimax", productId);
  auto receipt = platform::SignStoreReceipt(order, kResources / "dev-keys" / "store-dev-private.pem", &error);
  EXPECT_TRUE(receipt) << error;
  return receipt.value_or("");
}

TEST(ShortSessionTest, AMinuteOfPlayWithFiveSecondTokensKeepsRankingRowsAndPurchasesWorking) {
  backend::ServiceConfig config = ShippedServiceConfig();
  config.accessTokenLifetime = std::chrono::seconds(5);
  // Time moves only through Advance, so the minute of play needs no real waiting.
  auto clock = std::make_shared<backend::ManualClock>(backend::FromUnixSeconds(1'790'000'000));
  // Declared before the service, so the folder outlives the database opened in it.
  ScratchDir dir;
  auto opened = backend::Service::OpenSqlite((dir.path() / "berrimax.db").string(), config, clock);
  ASSERT_TRUE(opened) << opened.error().message;
  backend::Service& service = **opened;

  engine::Log log;
  // The transport is built on a reference to the service, so the client is declared after it and
  // destroyed first.
  BackendClient client(std::make_unique<test_support::ServiceTransport>(service), ClientFiles(dir.path() / "backend"),
                       nullptr, &log);
  ASSERT_TRUE(client.GuestLogin("note").IsSuccess());
  ASSERT_TRUE(client.CreateNickname("Shorty").IsSuccess());
  const Answer row = client.InsertRow("Leaderboard", {{"rich", 1000}});
  ASSERT_TRUE(row.IsSuccess()) << row.ToString();
  // Later score updates name the row by this value.
  const std::string rowInDate = row.Body().value("inDate", "");
  const std::string rank = ShippedServiceConfig().rankTableId;

  // Twenty passes of 3 s make the 60 s. A token issued at 0 s still holds at 3 s but has run out
  // by 6 s, so the loop meets both live and expired tokens.
  for (int second = 0; second < 60; second += 3) {
    SCOPED_TRACE("second " + std::to_string(second));
    clock->Advance(std::chrono::seconds(3));
    // First call after the clock moves, so an expired token shows up here; the calls below run at
    // the same instant. The score climbs from 1000 to 1057.
    EXPECT_TRUE(client.UpdateRankScore(rank, "Leaderboard", rowInDate, {{"rich", 1000 + second}}).IsSuccess());
    const Answer list = client.RankList(rank, 10);
    // Stops the test on failure, since the next line reads rows from the body.
    ASSERT_TRUE(list.IsSuccess()) << list.ToString();
    EXPECT_FALSE(list.Body().value("rows", nlohmann::json::array()).empty()) << "the ranking shows its rows";
    // True at 0, 12, 24, 36 and 48, which makes five purchases.
    if (second % 12 == 0) {
      const Answer bought = client.ValidateGoogleReceipt(Receipt("com.vantrel.berrimax.coin1"), "d", false);
      EXPECT_TRUE(bought.IsSuccess()) << bought.ToString();
    }
  }
}

}  // namespace
