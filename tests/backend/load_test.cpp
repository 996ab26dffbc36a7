// berrimax-load from the outside: a short run against a berrimax-server passes its own checks,
// and it refuses to aim anywhere but loopback.
#include <cstdio>

#include "backend/backend_fixture.h"
#include "support/server_process.h"

namespace backend_test {
namespace {

const std::string kLoad = std::string(BERRIMAX_BINARY_DIR) + "/tools/berrimax-load";

// Runs berrimax-load with arguments; its exit status and standard output.
std::pair<int, std::string> RunLoad(const std::string& arguments) {
  FILE* pipe = popen((kLoad + " " + arguments + " 2>&1").c_str(), "r");
  std::string output;
  char buffer[4096];
  for (size_t n; pipe && (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  int status = pipe ? pclose(pipe) : -1;
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

TEST(Load, AShortRunReportsItsFiguresAndPassesItsChecks) {
  test_support::ServerProcess server;
  ASSERT_TRUE(server.Running()) << server.Output();
  auto [status, output] =
      RunLoad("--server 127.0.0.1:" + std::to_string(server.Port()) + " --players 8 --seconds 1 --store-key " +
              kResources + "/dev-keys/store-dev-private.pem");
  EXPECT_EQ(status, 0) << output;
  EXPECT_NE(output.find("throughput="), std::string::npos) << output;
  EXPECT_NE(output.find("p99_ms="), std::string::npos) << output;
  EXPECT_NE(output.find("checks: passed"), std::string::npos) << output;
  // Every player bought once at least, and its replayed receipt was answered as a repeat.
  EXPECT_EQ(output.find("receipts_credited=0"), std::string::npos) << output;
  EXPECT_EQ(output.find("replays_repeated=0"), std::string::npos) << output;
}

TEST(Load, RefusesServersOffLoopbackAndUnboundedRuns) {
  for (const char* arguments :
       {"--server 10.0.0.5:8750", "--server example.com:80", "", "--server 127.0.0.1:8750 --players 100000",
        "--server 127.0.0.1:8750 --seconds 0", "--server 127.0.0.1:8750 --mix everything"}) {
    SCOPED_TRACE(arguments);
    auto [status, output] = RunLoad(std::string(arguments));
    EXPECT_EQ(status, 2) << output;
  }
}

}  // namespace
}  // namespace backend_test
