#include "service_under_test.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "platform/backend/embedded_transport.h"
#include "platform/backend/http_transport.h"

extern char** environ;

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
  std::shared_ptr<EmbeddedTransport> shared_;
};

// A loopback port nobody listens on just now.
int FreePort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t size = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
  ::close(fd);
  return ntohs(address.sin_port);
}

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
  return loaded ? *loaded : backend::ServiceConfig{};
}

std::unique_ptr<ServiceUnderTest> ServiceUnderTest::Make(const std::string& kind) {
  if (kind == "server") return std::make_unique<ServerUnderTest>();
  return std::make_unique<EmbeddedServiceUnderTest>();
}

// ---- embedded ----

EmbeddedServiceUnderTest::~EmbeddedServiceUnderTest() = default;

std::string EmbeddedServiceUnderTest::Start(const backend::FaultSettings& faults) {
  backend::ServiceConfig config = ShippedServiceConfig();
  config.faults = faults;
  shared_ = std::make_shared<EmbeddedTransport>(dir_.path() / "backend" / "berrimax.db", config);
  return shared_->Open();
}

std::unique_ptr<Transport> EmbeddedServiceUnderTest::NewTransport() {
  return std::make_unique<SharedTransport>(shared_);
}

// ---- server ----

ServerUnderTest::~ServerUnderTest() { Stop(); }

std::string ServerUnderTest::Url() const { return "http://127.0.0.1:" + std::to_string(port_); }

std::string ServerUnderTest::Start(const backend::FaultSettings& faults) {
  const std::filesystem::path program = std::filesystem::path(BERRIMAX_BINARY_DIR) / "berrimax-server";
  if (!std::filesystem::exists(program)) return "no server program at " + program.string();

  // The shipped config, its key files made absolute, with the faults of the test.
  std::ifstream shipped(kResources / "server-config.json");
  nlohmann::json config = nlohmann::json::parse(shipped, nullptr, false);
  if (config.is_discarded()) return "cannot read the shipped server-config.json";
  for (const char* section : {"signin", "receipts"})
    if (config.contains(section) && config[section].contains("publicKeyFile"))
      config[section]["publicKeyFile"] =
          (kResources / config[section]["publicKeyFile"].get<std::string>()).lexically_normal().string();
  config["faults"] = FaultsJson(faults);
  const auto configFile = dir_.path() / "server-config.json";
  std::ofstream(configFile) << config.dump(2);

  port_ = FreePort();
  const std::string listen = "127.0.0.1:" + std::to_string(port_);
  const std::string db = (dir_.path() / "server.db").string();
  const std::string configPath = configFile.string();
  std::vector<std::string> args = {program.string(), "--listen", listen, "--db", db, "--config", configPath};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  if (::posix_spawn(&pid_, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
    pid_ = -1;
    return "cannot start " + program.string();
  }

  // Ready once it answers the time; bounded, as every loop of a test.
  HttpTransport probe(Url(), 0.5);
  for (int attempt = 0; attempt < 100; ++attempt) {
    if (probe.Send({"GET", "/v1/time", {}, "", "", ""}).status == 200) return "";
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      return "the server exited at start";
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return "the server did not answer within 5 seconds";
}

void ServerUnderTest::Stop() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  for (int attempt = 0; attempt < 100; ++attempt) {
    if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
      pid_ = -1;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

std::unique_ptr<Transport> ServerUnderTest::NewTransport() { return std::make_unique<HttpTransport>(Url(), 5.0); }
