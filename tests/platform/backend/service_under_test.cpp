/*
 * Gives a behaviour test a running service and transports that reach it. Start has to come before
 * NewTransport, because it fills the pointer that NewTransport hands on or reads the address from.
 * The embedded kind takes its faults straight in the config struct, while the server kind gets
 * them as a JSON patch to its configuration. Either way an empty string from Start means the
 * service runs, and other text says why not.
 */
#include "service_under_test.h"

#include <nlohmann/json.hpp>

#include "platform/backend/embedded_transport.h"
#include "platform/backend/http_transport.h"
#include "support/server_process.h"

namespace {

using platform::backend::EmbeddedTransport;
using platform::backend::HttpTransport;
using platform::backend::Transport;
using platform::backend::TransportReply;

const std::filesystem::path kResources = std::filesystem::path(BERRIMAX_TEST_DIR) / ".." / "resources";

// Many clients over one embedded service, as many players share one server.
class SharedTransport : public Transport {
 public:
  explicit SharedTransport(std::shared_ptr<EmbeddedTransport> shared) : shared_(std::move(shared)) {}
  std::string Open() override { return shared_->Open(); }
  TransportReply Send(const backend::Request& request) override { return shared_->Send(request); }
  std::string Describe() const override { return shared_->Describe(); }

 private:
  // Shared ownership keeps the embedded service alive for as long as one client still holds a
  // transport to it.
  std::shared_ptr<EmbeddedTransport> shared_;
};

// A fault setting without a key here would reach the embedded kind but not the server process.
nlohmann::json FaultsJson(const backend::FaultSettings& faults) {
  return {{"maintenance", faults.maintenance},
          {"maintenanceMessage", faults.maintenanceMessage},
          {"rateLimitPerMinute", faults.rateLimitPerMinute},
          {"latencyMilliseconds", faults.latency.count()},
          {"serverErrorShare", faults.serverErrorShare},
          {"seed", faults.seed}};
}

}  // namespace

backend::ServiceConfig ShippedServiceConfig() {
  auto loaded = backend::LoadServiceConfig((kResources / "server-config.json").string());
  // A file that does not load gives a default-constructed config, and the load error is not passed
  // on.
  return loaded ? *loaded : backend::ServiceConfig{};
}

std::unique_ptr<ServiceUnderTest> ServiceUnderTest::Make(const std::string& kind) {
  if (kind == "server") return std::make_unique<ServerUnderTest>();
  // Any kind other than "server" ends up here, not just "embedded".
  return std::make_unique<EmbeddedServiceUnderTest>();
}

// ---- embedded ----

EmbeddedServiceUnderTest::~EmbeddedServiceUnderTest() = default;

std::string EmbeddedServiceUnderTest::Start(const backend::FaultSettings& faults) {
  backend::ServiceConfig config = ShippedServiceConfig();
  config.faults = faults;
  config.development = true;  // as the game's own in-process service
  shared_ = std::make_shared<EmbeddedTransport>(dir_.path() / "backend" / "berrimax.db", config);
  return shared_->Open();
}

std::unique_ptr<Transport> EmbeddedServiceUnderTest::NewTransport() {
  return std::make_unique<SharedTransport>(shared_);
}

// ---- server ----

ServerUnderTest::ServerUnderTest() = default;
// Defaulted in this file because the header only forward-declares ServerProcess, and unique_ptr
// needs the complete type to delete it.
ServerUnderTest::~ServerUnderTest() = default;  // stops it

std::string ServerUnderTest::Start(const backend::FaultSettings& faults) {
  test_support::ServerProcess::Options options;
  options.configPatch = {{"faults", FaultsJson(faults)}};
  // Assignment alone would construct the new process before destroying the old one.
  server_.reset();  // one at a time: a test that changes the faults starts a new one
  server_ = std::make_unique<test_support::ServerProcess>(options);
  return server_->Running() ? "" : "berrimax-server did not start: " + server_->Output();
}

std::unique_ptr<Transport> ServerUnderTest::NewTransport() {
  // The address is read now, so a transport made before another Start keeps pointing at the
  // earlier process.
  return std::make_unique<HttpTransport>(server_->Url(), 5.0);
}
