#pragma once
// The back-end service a behaviour test talks to, behind either transport: the embedded
// service in this process, or a berrimax-server process of its own on a free loopback port
// with a database in a scratch folder, stopped at the end. Each test gets a fresh one.

#include <filesystem>
#include <memory>
#include <string>

#include "backend/config.h"
#include "platform/backend/transport.h"
#include "platform/scratch_dir.h"

namespace platform::backend {
class EmbeddedTransport;
}
namespace test_support {
class ServerProcess;
}

class ServiceUnderTest {
 public:
  virtual ~ServiceUnderTest() = default;
  // Starts the service with these faults; "" when it runs, else why not.
  virtual std::string Start(const backend::FaultSettings& faults) = 0;
  // A transport to it, for one player's client.
  virtual std::unique_ptr<platform::backend::Transport> NewTransport() = 0;

  // "embedded" or "server".
  static std::unique_ptr<ServiceUnderTest> Make(const std::string& kind);
};

// The service's settings as the game ships them (rank table id, sign-in audience, keys).
backend::ServiceConfig ShippedServiceConfig();

class EmbeddedServiceUnderTest : public ServiceUnderTest {
 public:
  ~EmbeddedServiceUnderTest() override;
  std::string Start(const backend::FaultSettings& faults) override;
  std::unique_ptr<platform::backend::Transport> NewTransport() override;

 private:
  ScratchDir dir_;
  std::shared_ptr<platform::backend::EmbeddedTransport> shared_;
};

class ServerUnderTest : public ServiceUnderTest {
 public:
  ServerUnderTest();
  ~ServerUnderTest() override;
  std::string Start(const backend::FaultSettings& faults) override;
  std::unique_ptr<platform::backend::Transport> NewTransport() override;

 private:
  std::unique_ptr<test_support::ServerProcess> server_;
};
