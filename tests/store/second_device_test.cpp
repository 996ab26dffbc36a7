// A second device (another data directory, the same server) signing in to the same Google
// account finds the latest totals in the cloud row: after the account's first session, after
// a write the server failed, and after a purchase with no spin.

#include <future>

#include "account/VantrelBackEnd.h"
#include "backend/config.h"
#include "backend/service.h"
#include "platform/backend/backend_client.h"
#include "platform/backend/backend_queue_runner.h"
#include "platform/backend/dev_id_token.h"
#include "platform/scratch_dir.h"
#include "shop_scene.h"
#include "support/service_transport.h"

namespace {

using platform::backend::Answer;
using platform::backend::BackendClient;

const std::string kResources = std::string(BERRIMAX_TEST_DIR) + "/../resources";

class SecondDeviceTest : public ShopSceneTest {
 protected:
  void SetUp() override {
    ShopSceneTest::SetUp();
    auto config = backend::LoadServiceConfig(kResources + "/server-config.json");
    ASSERT_TRUE(config) << config.error().message;
    audience = config->signin.webClientId;
    auto opened = backend::Service::OpenSqlite((dir.path() / "server.db").string(), *config);
    ASSERT_TRUE(opened) << opened.error().message;
    service = std::move(*opened);
    phone = NewDevice("phone");
    VantrelBackEnd::SetClient(phone);
    VantrelBackEnd::Instance()->gameObject().GetComponent<platform::backend::BackendQueueRunner>()->SetClient(phone);
  }
  void TearDown() override {
    phone->WaitForWork();
    Step();
    VantrelBackEnd::SetClient(nullptr);
    VantrelBackEnd::Instance()->gameObject().GetComponent<platform::backend::BackendQueueRunner>()->SetClient(nullptr);
    phone.reset();
    ShopSceneTest::TearDown();
  }

  std::shared_ptr<BackendClient> NewDevice(const std::string& name) {
    auto device = std::make_shared<BackendClient>(std::make_unique<test_support::ServiceTransport>(*service),
                                                  platform::backend::ClientFiles(dir.path() / name),
                                                  &engine.dispatcher(), &engine.log());
    std::promise<Answer> opened;
    device->Initialize([&](Answer a) { opened.set_value(a); });
    EXPECT_TRUE(opened.get_future().get().IsSuccess());
    return device;
  }
  Answer SignIn(BackendClient& device, const std::string& email) {
    return device.FederationLogin(DevIdToken(email, audience), platform::backend::FederationType::Google, "note");
  }
  // The coins a Google sign-in on another device restores.
  long long CoinsOnTheTablet(const std::string& email) {
    auto tablet = NewDevice("tablet");
    EXPECT_TRUE(SignIn(*tablet, email).IsSuccess());
    const nlohmann::json rows = tablet->ReadOwnRows("user").FlattenBody().value("rows", nlohmann::json::array());
    return rows.empty() ? -1 : rows[0].value("coin", -1LL);
  }
  void Settle(double seconds = 0) {
    RunFor(seconds);
    for (int frame = 0; frame < 4; ++frame) {
      phone->WaitForWork();
      Step();
    }
  }

  ScratchDir dir;
  std::string audience;
  std::unique_ptr<backend::Service> service;
  std::shared_ptr<BackendClient> phone;
};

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
