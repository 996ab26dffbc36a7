#pragma once
// The game scene of the shop's tests with a real back-end service behind it: the service in
// the test's process on a database in a scratch folder, the phone's client (the game's own,
// installed in the scene) and, for the checks, other devices' clients to the same service.

#include <functional>
#include <future>

#include "account/VantrelBackEnd.h"
#include "backend/config.h"
#include "backend/service.h"
#include "platform/backend/backend_client.h"
#include "platform/backend/backend_queue_runner.h"
#include "platform/backend/dev_id_token.h"
#include "platform/purchase/store_receipt.h"
#include "platform/scratch_dir.h"
#include "shop_scene.h"
#include "support/service_transport.h"

inline const std::string kShippedResources = std::string(BERRIMAX_TEST_DIR) + "/../resources";

// A receipt signed by the store for a new order of `productId`.
inline std::string SignedReceipt(const std::string& productId) {
  const platform::StoreOrder order = platform::NewStoreOrder("com.vantrel.berrimax", productId);
  std::string error;
  auto receipt = platform::SignStoreReceipt(order, kShippedResources + "/dev-keys/store-dev-private.pem", &error);
  EXPECT_TRUE(receipt) << error;
  return receipt.value_or("");
}

class RealBackEndSceneTest : public ShopSceneTest {
 protected:
  void SetUp() override { Start(); }
  // The scene, then the service (on `clock` when given, with `config` changed by `change`)
  // and the phone's client installed in the scene.
  void Start(const std::function<void(backend::ServiceConfig&)>& change = {},
             std::shared_ptr<backend::Clock> clock = nullptr) {
    ShopSceneTest::SetUp();
    auto config = backend::LoadServiceConfig(kShippedResources + "/server-config.json");
    ASSERT_TRUE(config) << config.error().message;
    config->development = true;  // the shipped config's keys are the development ones
    if (change) change(*config);
    audience = config->signin.clientIds.empty() ? config->signin.webClientId : config->signin.clientIds.front();
    auto opened = backend::Service::OpenSqlite((dir.path() / "server.db").string(), *config, std::move(clock));
    ASSERT_TRUE(opened) << opened.error().message;
    service = std::move(*opened);
    phone = NewDevice("phone");
    VantrelBackEnd::SetClient(phone);
    VantrelBackEnd::Instance()->gameObject().GetComponent<platform::backend::BackendQueueRunner>()->SetClient(phone);
  }
  void TearDown() override {
    if (!phone) return ShopSceneTest::TearDown();
    phone->WaitForWork();
    Step();
    VantrelBackEnd::SetClient(nullptr);
    VantrelBackEnd::Instance()->gameObject().GetComponent<platform::backend::BackendQueueRunner>()->SetClient(nullptr);
    phone.reset();
    ShopSceneTest::TearDown();
  }

  std::shared_ptr<platform::backend::BackendClient> NewDevice(const std::string& name) {
    auto device = std::make_shared<platform::backend::BackendClient>(
        std::make_unique<test_support::ServiceTransport>(*service), platform::backend::ClientFiles(dir.path() / name),
        &engine.dispatcher(), &engine.log());
    std::promise<platform::backend::Answer> opened;
    device->Initialize([&](platform::backend::Answer a) { opened.set_value(a); });
    EXPECT_TRUE(opened.get_future().get().IsSuccess());
    return device;
  }
  platform::backend::Answer SignIn(platform::backend::BackendClient& device, const std::string& email) {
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
  std::shared_ptr<platform::backend::BackendClient> phone;
};
