// A second device (another data directory, the same server) signing in to the same Google
// account finds the latest totals in the cloud row: after the account's first session, after
// a write the server failed, and after a purchase with no spin.

#include "real_backend_scene.h"

namespace {

using platform::backend::Answer;
using SecondDeviceTest = RealBackEndSceneTest;

TEST_F(SecondDeviceTest, TheTabletRestoresTheLatestTotal) {
  property->SetCoin(1234, false);
  const Answer signedIn = SignIn(*phone, "cara@example.com");
  ASSERT_TRUE(signedIn.IsSuccess()) << signedIn.ToString();
  VantrelBackEnd::OnGoogleSession(signedIn);
  Settle();
  EXPECT_EQ(CoinsOnTheTablet("cara@example.com"), 1234) << "the first session made the row";

  backend::FaultSettings failing;
  failing.serverErrorShare = 1.0;
  service->SetFaults(failing);
  property->AddCoin(-34, false);
  Settle();
  service->SetFaults({});
  EXPECT_EQ(CoinsOnTheTablet("cara@example.com"), 1234) << "the write failed";
  Settle(2.0);
  EXPECT_EQ(CoinsOnTheTablet("cara@example.com"), 1200) << "and was tried again";

  store->Ready();
  EXPECT_EQ(store->Pay(kCoin1), platform::PurchaseProcessingResult::Complete);
  Settle();
  EXPECT_EQ(CoinsOnTheTablet("cara@example.com"), 6200) << "a purchase with no spin reaches the row";
}

}  // namespace
