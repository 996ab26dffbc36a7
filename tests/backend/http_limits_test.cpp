// berrimax-server against hostile and unusual HTTP clients: slow connections beside a normal
// player, oversized heads, pipelined requests, the service's own error messages over HTTP, and
// a second server on a port already taken.
#include <httplib.h>

#include <atomic>
#include <memory>
#include <thread>

#include "backend/backend_fixture.h"
#include "backend/http_calls.h"
#include "backend/raw_http.h"
#include "support/server_process.h"

namespace backend_test {
namespace {

using test_support::ServerProcess;

// Runs a berrimax-server process for each test and talks to it over real sockets. RawConnection
// sends byte sequences an HTTP library would not produce, such as unfinished heads, while the
// httplib client plays the ordinary player whose requests must still be answered. Results are
// judged by status and message, and in the logging test also by the server's output, which is read
// after the process has ended.
TEST(HttpLimits, SlowConnectionsDoNotStopANormalPlayer) {
  ServerProcess server;
  ASSERT_TRUE(server.Running()) << server.Output();
  // 300 connections from ten other loopback addresses (within the per-address cap), each
  // sending its head a byte at a time and never finishing it.
  std::vector<std::unique_ptr<RawConnection>> slow;
  for (int i = 0; i < 300; ++i) {
    slow.push_back(std::make_unique<RawConnection>(server.Port(), "127.0.0." + std::to_string(2 + i % 10)));
    ASSERT_TRUE(slow.back()->Connected());
    slow.back()->Send("GET /v1/time HTTP/1.1\r\n");
  }
  std::atomic<bool> done{false};
  std::thread trickle([&] {
    // At 200 ms a round this lasts at least 20 s unless the flag ends it sooner. While it runs
    // only this thread touches the slow connections, and it is joined before they are destroyed.
    for (int round = 0; round < 100 && !done; ++round) {
      for (auto& connection : slow) connection->Send("X");
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
  });
  httplib::Client client = ClientOf(server);
  // Shorter than the 10 s ClientOf sets, so a request that gets stuck soon counts as unanswered.
  client.set_read_timeout(5);
  int answered = 0;
  for (int i = 0; i < 20; ++i) answered += Call(client, "GET", "/v1/time").status == 200;
  done = true;
  trickle.join();
  EXPECT_EQ(answered, 20) << server.Output();
}

TEST(HttpLimits, OversizedHeadsAre431AndTheServerServesOn) {
  ServerProcess server;
  ASSERT_TRUE(server.Running()) << server.Output();
  std::string manyHeaders;
  // A thousand of these come to 9890 bytes, well under 32 KiB, so only the count of headers can be
  // what is refused. The other case is one header of 40 KiB and meets only the size limit.
  for (int i = 0; i < 1000; ++i) manyHeaders += "X-" + std::to_string(i) + ": y\r\n";
  struct Case {
    std::string headers;
    std::string message;
  };
  const Case cases[] = {
      {"X-Big: " + std::string(40 * 1024, 'a') + "\r\n", "larger than 32 KiB"},
      {manyHeaders, "more than 100 headers"},
  };
  for (const Case& c : cases) {
    RawConnection connection(server.Port());
    connection.Send("GET /v1/time HTTP/1.1\r\nHost: x\r\n" + c.headers + "\r\n");
    std::string answer = connection.Receive(1);
    EXPECT_EQ(RawConnection::Statuses(answer), std::vector<int>{431}) << answer.substr(0, 300);
    EXPECT_NE(answer.find(c.message), std::string::npos) << answer.substr(0, 300);
  }
  httplib::Client client = ClientOf(server);
  EXPECT_EQ(Call(client, "GET", "/v1/time").status, 200);
}

TEST(HttpLimits, PipelinedRequestsAreAnsweredInOrder) {
  ServerProcess server;
  ASSERT_TRUE(server.Running()) << server.Output();
  std::string requests;
  std::vector<int> expected;
  for (int i = 0; i < 200; ++i) {
    requests += i % 2 ? "GET /v1/nowhere HTTP/1.1\r\nHost: x\r\n\r\n" : "GET /v1/time HTTP/1.1\r\nHost: x\r\n\r\n";
    // Good and unknown paths alternate, so two neighbouring answers swapped would break the
    // comparison.
    expected.push_back(i % 2 ? 404 : 200);
  }
  RawConnection connection(server.Port());
  ASSERT_TRUE(connection.Send(requests));
  EXPECT_EQ(RawConnection::Statuses(connection.Receive(200)), expected);
}

TEST(HttpLimits, TheServicesOwnErrorReachesThePlayerAndIsLoggedOnce) {
  ServerProcess server;
  ASSERT_TRUE(server.Running()) << server.Output();
  httplib::Client client = ClientOf(server);
  Player player = HttpGuest(client);
  // The escape ends before N, which is no hex digit, so the name holds the single control byte 1
  // between "Bad" and "Name".
  HttpAnswer refused = Call(client, "PUT", "/v1/account/nickname", {{"nickname", "Bad\x01Name"}}, player.access);
  EXPECT_EQ(refused.status, 400);
  EXPECT_EQ(refused.body["message"], "The nickname may contain only printable characters.");
  EXPECT_EQ(Call(client, "GET", "/v1/nowhere").status, 404);

  // The process is ended before its output is read, so the log lines are all written by then. Its
  // exit status must be 0.
  EXPECT_EQ(server.Terminate(), 0);
  std::string log = server.Output();
  auto count = [&log](const std::string& text) {
    size_t found = 0;
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++found;
    return found;
  };
  EXPECT_EQ(count("PUT /v1/account/nickname 400"), 1u) << log;
  EXPECT_EQ(count("GET /v1/nowhere 404"), 1u) << log;
  EXPECT_EQ(count("POST /v1/auth/guest 200"), 1u) << log;
}

TEST(HttpLimits, ASecondServerOnABusyPortRefusesToStart) {
  ServerProcess first;
  ASSERT_TRUE(first.Running()) << first.Output();
  // Bounded: a second server that started anyway is stopped after 10 s (status 124).
  std::string command = "timeout 10 " + std::string(BERRIMAX_BINARY_DIR) +
                        "/berrimax-server --listen 127.0.0.1:" + std::to_string(first.Port()) + " --db " +
                        (first.Directory() / "second.db").string() + " 2>" +
                        (first.Directory() / "second.err").string() + " >/dev/null";
  // system() returns a wait status, not the exit code, so the macro has to extract it. The
  // expected 1 is the server's own refusal.
  int status = std::system(command.c_str());
  EXPECT_EQ(WEXITSTATUS(status), 1);
  std::ifstream errors(first.Directory() / "second.err");
  std::string line;
  std::getline(errors, line);
  EXPECT_NE(line.find("in use"), std::string::npos) << line;
  // This second read must fail: the refusal is exactly one line.
  EXPECT_FALSE(std::getline(errors, line)) << "more than one line: " << line;
}

}  // namespace
}  // namespace backend_test
